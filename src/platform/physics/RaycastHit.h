#pragma once
#include "platform/math/Math.h"
#include "platform/physics/PhysicsHandle.h"

namespace ember {

struct RaycastHit {
    ColliderId collider;
    Vec3 point{0};
    Vec3 normal{0};
    float distance = 0;
};

}  // namespace ember
