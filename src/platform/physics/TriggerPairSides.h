#pragma once
#include <cstdint>
#include <vector>

#include "platform/physics/PhysicsHandle.h"

namespace ember {

// Which sides of each trigger pair have had their Enter (a bit per side, never none while a
// pair is held). Every Stay of every pair looks here, so the pairs sit in one flat table, open
// addressed, where a look-up costs a single probe into memory most of the time.
class TriggerPairSides {
  public:
    struct Key {
        ColliderId first, second;
        bool operator==(const Key&) const = default;
    };

    // The sides held for the pair, 0 when none.
    std::uint8_t Get(const Key& key) const;
    void Set(const Key& key, std::uint8_t sides);  // sides not 0
    void Add(const Key& key, std::uint8_t sides);  // sides not 0; added to those held
    // The sides held for the pair, which is forgotten; 0 when none.
    std::uint8_t Take(const Key& key);
    std::size_t size() const { return size_; }

  private:
    struct Slot {
        Key key;
        std::uint8_t sides = 0;  // 0: the slot is free
    };
    std::size_t Home(const Key& key) const;
    // The slot holding the pair, or the free one where it would go.
    std::size_t Probe(const Key& key) const;
    void Grow();
    void Free(std::size_t slot);

    std::vector<Slot> slots_;
    std::size_t size_ = 0;
    int shift_ = 64;
};

}  // namespace ember
