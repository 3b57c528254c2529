#pragma once
#include "platform/physics/ScaledShape.h"

namespace ember {

// Exact overlap (touching counts) of two placed shapes, in closed form for the pairs that have
// one: sphere, box and capsule against spheres, box against box, capsule against capsule. A
// capsule against a box is left to the general convex test (Unknown).
class ShapeOverlap {
  public:
    enum class Result { Apart, Touching, Unknown };
    static Result Test(const ScaledShape& a, const ScaledShape& b);
};

}  // namespace ember
