#pragma once
#include <cmath>

#include "platform/math/Math.h"

namespace ember {

// Poses closer than this are the same pose to the physics space: a body the solver left where
// it was, or an attached collider whose offset from its body did not change.
inline bool NearlySame(Vec3 a, Vec3 b) {
    return glm::length(a - b) < 1e-5f;
}
inline bool NearlySame(Quat a, Quat b) {
    return std::fabs(glm::dot(a, b)) > 1.0f - 1e-7f;
}

}  // namespace ember
