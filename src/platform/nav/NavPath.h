#pragma once
#include <vector>

#include "platform/math/Math.h"

namespace ember {

enum class NavPathStatus {
    Complete,  // reaches the requested point
    Partial,   // ends at the reachable point closest to it
    Invalid,   // no start or end on the mesh
};

// A walkable route as the corners an agent turns at, first the start, last the end.
struct NavPath {
    NavPathStatus status = NavPathStatus::Invalid;
    std::vector<Vec3> corners;

    float Length() const;
};

}  // namespace ember
