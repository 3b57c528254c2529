#pragma once
#include <cstdint>

#include "platform/math/Math.h"

namespace ember {

// A character mover: an upright capsule moved by displacements that slide along solid
// colliders. `position` is its object's position; the capsule's centre is position + center.
struct MoverDesc {
    Vec3 position{0};
    Vec3 center{0, 1, 0};
    float radius = 0.5f;
    float height = 2.0f;       // total, caps included
    float stepOffset = 0.3f;   // tallest ledge climbed without help
    float slopeLimit = 45.0f;  // degrees; steeper surfaces are walls
    float skinWidth = 0.01f;   // gap kept to what the capsule slides along
    int layer = 0;
    bool enabled = true;
    std::uint64_t userData = 0;

    bool operator==(const MoverDesc&) const = default;
};

}  // namespace ember
