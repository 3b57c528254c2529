#pragma once
#include "platform/math/Math.h"

namespace ember {

// Where a collider's object stands in the world: its position, rotation and (lossy) scale.
struct ColliderPose {
    Vec3 position{0};
    Quat rotation{1, 0, 0, 0};
    Vec3 scale{1};

    bool operator==(const ColliderPose&) const = default;
};

}  // namespace ember
