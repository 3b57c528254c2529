/*
 * A hash table with linear probing from a pair of collider handles to its side bits. Non-zero bits
 * mark a slot as taken, so storing 0 would upset the count. Probe stops only at the pair or a free
 * slot, and Set therefore grows the table before it gets more than half full. The capacity stays a
 * power of two, as the wrap-around mask requires.
 */
#include "platform/physics/TriggerPairSides.h"

#include "platform/physics/LinearProbing.h"

namespace ember {

// The top bits of a multiplicative hash of the two handles: every bit of both takes part.
std::size_t TriggerPairSides::Home(const Key& key) const {
    const std::uint64_t a = (std::uint64_t(key.first.index) << 32) | key.first.generation;
    const std::uint64_t b = (std::uint64_t(key.second.index) << 32) | key.second.generation;
    const std::uint64_t h = (a * 0x9e3779b97f4a7c15ull) ^ (b * 0xc2b2ae3d27d4eb4full);
    return std::size_t((h ^ (h >> 29)) * 0xbf58476d1ce4e5b9ull >> shift_);
}

std::size_t TriggerPairSides::Probe(const Key& key) const {
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = Home(key);
    while (slots_[i].sides != 0 && !(slots_[i].key == key)) i = (i + 1) & mask;
    return i;
}

std::uint8_t TriggerPairSides::Get(const Key& key) const {
    return slots_.empty() ? 0 : slots_[Probe(key)].sides;
}

void TriggerPairSides::Set(const Key& key, std::uint8_t sides) {
    // An empty table grows here to 64 slots; with 32 pairs held, the next Set doubles it, since 33
    // * 2 is more than 64.
    if ((size_ + 1) * 2 > slots_.size()) Grow();
    Slot& s = slots_[Probe(key)];
    if (s.sides == 0) {
        s.key = key;
        ++size_;
    }
    s.sides = sides;
}

void TriggerPairSides::Add(const Key& key, std::uint8_t sides) {
    Set(key, std::uint8_t(Get(key) | sides));
}

std::uint8_t TriggerPairSides::Take(const Key& key) {
    if (slots_.empty()) return 0;
    const std::size_t i = Probe(key);
    const std::uint8_t sides = slots_[i].sides;
    if (sides != 0) Free(i);
    return sides;
}

void TriggerPairSides::Free(std::size_t slot) {
    // Just emptying the slot could cut off pairs stored past it, because a probe ends at the first
    // free slot.
    CloseGap(
        slots_.size(), slot, [this](std::size_t i) { return slots_[i].sides != 0; },
        [this](std::size_t i) { return Home(slots_[i].key); },
        [this](std::size_t to, std::size_t from) { slots_[to] = slots_[from]; },
        [this](std::size_t i) { slots_[i].sides = 0; });
    --size_;
}

void TriggerPairSides::Grow() {
    std::vector<Slot> old = std::move(slots_);
    const std::size_t capacity = old.empty() ? 64 : old.size() * 2;
    slots_.assign(capacity, Slot{});
    shift_ = 64;
    // Leaves as many top hash bits as an index needs: 64 slots give a shift of 58 and so 6 bits.
    // This must precede the re-insertion below, which probes with the new shift.
    for (std::size_t c = capacity; c > 1; c >>= 1) --shift_;
    size_ = 0;
    for (const Slot& s : old)
        if (s.sides != 0) {
            slots_[Probe(s.key)] = s;
            ++size_;
        }
}

}  // namespace ember
