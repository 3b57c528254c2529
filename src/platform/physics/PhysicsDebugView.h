#pragma once
#include <vector>

#include "platform/math/Rgba8.h"
#include "platform/physics/PhysicsDebugLine.h"
#include "platform/physics/ScaledShape.h"

namespace ember {

class PhysicsSpace;

// Outlines of every enabled collider as plain line segments, for a front end to draw: boxes by
// their edges, spheres by three great circles, capsules by their cap rings, sides and cap arcs.
// Colours tell what a collider is: trigger, static, dynamic (dimmer when asleep), kinematic or
// a character mover.
class PhysicsDebugView {
  public:
    static constexpr Rgba8 kTrigger{255, 210, 60, 255};
    static constexpr Rgba8 kStatic{120, 200, 120, 255};
    static constexpr Rgba8 kDynamic{90, 160, 255, 255};
    static constexpr Rgba8 kSleeping{60, 90, 150, 255};
    static constexpr Rgba8 kKinematic{255, 140, 60, 255};
    static constexpr Rgba8 kMover{230, 90, 230, 255};

    // Appends the outlines to `out`; colliders in creation order.
    static void Build(const PhysicsSpace& space, std::vector<PhysicsDebugLine>& out);
    // The outline of one shape.
    static void Outline(const ScaledShape& shape, Rgba8 color, std::vector<PhysicsDebugLine>& out);
};

}  // namespace ember
