#pragma once
#include "platform/math/Math.h"

namespace ember {

class Collider;

// What Physics::Raycast found.
struct RaycastHit {
    Collider* collider = nullptr;
    Vec3 point{0};
    Vec3 normal{0};
    float distance = 0;
};

}  // namespace ember
