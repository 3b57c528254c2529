#pragma once
#include "platform/math/Math.h"

namespace ember {

// A point found on the navigation mesh and how far it lies from the point that was asked about.
struct NavMeshHit {
    Vec3 position{0.0f};
    float distance = 0.0f;
};

}  // namespace ember
