#pragma once
#include <cstdint>
#include <vector>

#include "platform/scene/Object.h"

namespace ember {

// Slot map from ObjectId to live objects. Freed slots are reused with a new generation.
class ObjectTable {
  public:
    ObjectId Add(Object* object);
    // The slot reads as empty from now on; the object itself is not touched.
    void Remove(Object* object);
    Object* Find(ObjectId id) const {
        if (id.index >= slots_.size()) return nullptr;
        const Slot& s = slots_[id.index];
        return s.generation == id.generation ? s.object : nullptr;
    }
    // A hint only: starts loading the slot Find(id) reads.
    void Prefetch(ObjectId id) const {
        if (id.index < slots_.size()) __builtin_prefetch(&slots_[id.index]);
    }
    std::size_t LiveCount() const { return live_; }

  private:
    struct Slot {
        Object* object = nullptr;
        std::uint32_t generation = 1;
    };
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> free_;
    std::size_t live_ = 0;
};

}  // namespace ember
