#pragma once
#include <vector>

#include "platform/math/Math.h"

namespace ember {

// The navigation mesh as plain line segments for a debug overlay: polygon outlines, with the
// mesh's outer border kept apart so it can be drawn in its own colour.
struct NavDebugLines {
    struct Segment {
        Vec3 from{0.0f};
        Vec3 to{0.0f};
    };
    std::vector<Segment> inner;   // edges shared by two polygons
    std::vector<Segment> border;  // edges with walkable ground on one side only
};

}  // namespace ember
