// Stands in for a backend header in game code, which builds over the engine alone.
#error "sqlite3.h is an engine backend: game code stores data through platform/storage/"
