// Stands in for a backend header in game code, which builds over the engine alone.
#error "GL/gl.h is an engine backend: game code draws through platform/render/"
