// Stands in for a backend header in game code, which builds over the engine alone.
#error "SDL2/SDL.h is an engine backend: game code uses platform/input/, audio/ and haptics/"
