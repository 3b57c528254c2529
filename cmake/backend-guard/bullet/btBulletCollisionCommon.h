// Stands in for a backend header in game code, which builds over the engine alone.
#error "bullet/btBulletCollisionCommon.h is an engine backend: game code uses platform/physics/"
