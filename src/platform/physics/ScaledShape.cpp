/*
 * Turns a collider's local shape and its object's pose into a world-space shape, from which the
 * segment ends and the volume are then worked out. Dimensions use the absolute scale and are held
 * at a small minimum, so negative or zero input still gives a solid with some volume.
 */
#include "platform/physics/ScaledShape.h"

#include <algorithm>
#include <cmath>

namespace ember {

namespace {

// A zero or negative scale would leave a shape without volume; the simulation needs some.
constexpr float kMinExtent = 1e-4f;

Vec3 AbsScale(Vec3 s) {
    return {std::max(std::fabs(s.x), kMinExtent), std::max(std::fabs(s.y), kMinExtent),
            std::max(std::fabs(s.z), kMinExtent)};
}

Vec3 AxisVector(int axis) {
    Vec3 v(0);
    v[axis] = 1;
    return v;
}

}  // namespace

ScaledShape ScaledShape::From(const ColliderShape& shape, const ColliderPose& pose) {
    ScaledShape out;
    out.type = shape.type;
    out.rotation = glm::normalize(pose.rotation);
    // The offset is scaled along the object's own axes before it is turned. It keeps the sign of
    // the scale, so a negative scale mirrors the centre although the dimensions ignore the sign.
    out.center = pose.position + out.rotation * (shape.center * pose.scale);
    Vec3 s = AbsScale(pose.scale);
    switch (shape.type) {
        case ShapeType::Box:
            // The outer limit catches a size of zero, which the limit on the scale alone would let
            // through.
            out.halfExtents = glm::max(glm::abs(shape.size) * s * 0.5f, Vec3(kMinExtent));
            break;
        case ShapeType::Sphere:
            out.radius = std::max(std::fabs(shape.radius) * std::max({s.x, s.y, s.z}), kMinExtent);
            break;
        case ShapeType::Capsule: {
            int axis = std::clamp(shape.direction, 0, 2);
            float across = 0;
            for (int i = 0; i < 3; ++i)
                if (i != axis) across = std::max(across, s[i]);
            out.axis = axis;
            out.radius = std::max(std::fabs(shape.radius) * across, kMinExtent);
            float length = std::fabs(shape.height) * s[axis];
            // The height includes both caps, so the radius comes off each half: height 2 and
            // radius 0.5 at scale 1 leave 0.5. Height 1 leaves 0, and a smaller height stays at 0,
            // which makes the capsule a ball of its radius.
            out.halfSegment = std::max(0.0f, length * 0.5f - out.radius);
            break;
        }
    }
    return out;
}

Vec3 ScaledShape::SegmentStart() const {
    if (type != ShapeType::Capsule) return center;
    return center - rotation * (AxisVector(axis) * halfSegment);
}

Vec3 ScaledShape::SegmentEnd() const {
    if (type != ShapeType::Capsule) return center;
    return center + rotation * (AxisVector(axis) * halfSegment);
}

float ScaledShape::Volume() const {
    constexpr float kPi = 3.14159265358979f;
    switch (type) {
        case ShapeType::Box:
            return 8.0f * halfExtents.x * halfExtents.y * halfExtents.z;
        case ShapeType::Sphere:
            return 4.0f / 3.0f * kPi * radius * radius * radius;
        case ShapeType::Capsule:
            // The two half caps together make one full sphere, added to the cylinder between them.
            return kPi * radius * radius * (2.0f * halfSegment) +
                   4.0f / 3.0f * kPi * radius * radius * radius;
    }
    return 0;
}

}  // namespace ember
