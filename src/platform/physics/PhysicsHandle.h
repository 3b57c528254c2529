#pragma once
#include <compare>
#include <cstdint>

namespace ember {

// A generational handle into the physics space. A handle whose object has been destroyed stays
// harmless: every call that takes it checks it and does nothing (or returns an empty result).
template <class Tag>
struct PhysicsHandle {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  // 0 never names a live object

    bool IsValid() const { return generation != 0; }
    explicit operator bool() const { return IsValid(); }
    auto operator<=>(const PhysicsHandle&) const = default;
};

using ColliderId = PhysicsHandle<struct ColliderTag>;
using BodyId = PhysicsHandle<struct BodyTag>;
using MoverId = PhysicsHandle<struct MoverTag>;

}  // namespace ember
