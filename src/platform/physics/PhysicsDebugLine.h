#pragma once
#include "platform/math/Math.h"
#include "platform/math/Rgba8.h"

namespace ember {

// One segment of the physics debug drawing, in world space.
struct PhysicsDebugLine {
    Vec3 from{0};
    Vec3 to{0};
    Rgba8 color;
};

}  // namespace ember
