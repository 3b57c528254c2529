#pragma once
#include "platform/math/Math.h"
#include "platform/physics/PhysicsHandle.h"

namespace ember {

// The nearest hit of a ray in the physics space.
struct RayHit {
    ColliderId collider;
    Vec3 point{0};
    Vec3 normal{0};
    float distance = 0;
};

}  // namespace ember
