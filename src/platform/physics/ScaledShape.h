#pragma once
#include "platform/physics/ColliderPose.h"
#include "platform/physics/ColliderShape.h"

namespace ember {

// A collider's shape placed in the world: the object's scale baked into its dimensions, its
// centre and orientation in world space. Boxes scale per axis; a sphere takes the largest scale;
// a capsule scales its length by its own axis and its radius by the larger of the other two.
struct ScaledShape {
    ShapeType type = ShapeType::Box;
    Vec3 center{0};
    Quat rotation{1, 0, 0, 0};
    Vec3 halfExtents{0.5f};  // box
    float radius = 0.5f;     // sphere, capsule
    float halfSegment = 0;   // capsule: half the distance between the two cap centres
    int axis = 1;            // capsule: local axis of the segment

    static ScaledShape From(const ColliderShape& shape, const ColliderPose& pose);

    // Ends of the capsule's inner segment in world space (both at the centre for a sphere).
    Vec3 SegmentStart() const;
    Vec3 SegmentEnd() const;
    float Volume() const;
    bool operator==(const ScaledShape&) const = default;
};

}  // namespace ember
