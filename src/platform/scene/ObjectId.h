#pragma once
#include <compare>
#include <cstdint>

namespace ember {

// A slot in the world's object table plus the generation that slot had when the handle was
// made. A destroyed object bumps its slot's generation, so old handles read as none.
struct ObjectId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  // 0 never names a live object

    bool IsNone() const { return generation == 0; }
    // One number for maps keyed by object.
    std::uint64_t Key() const { return (std::uint64_t(index) << 32) | generation; }
    bool operator==(const ObjectId&) const = default;
    auto operator<=>(const ObjectId&) const = default;
};

}  // namespace ember
