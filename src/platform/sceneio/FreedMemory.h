#pragma once

namespace ember {

// Memory the program has freed but the allocator still holds. Loading a large scene builds a
// parse tree as big as a good part of the scene itself and frees it again; its pages stay
// resident, scattered below the scene's own objects, until they are handed back.
class FreedMemory {
  public:
    // Gives the pages of freed memory back to the system (where the allocator can).
    static void ReturnToSystem();
};

}  // namespace ember
