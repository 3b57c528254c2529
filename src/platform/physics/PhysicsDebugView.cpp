/*
 * Turns colliders into coloured line segments. Build visits the colliders of a space, skips
 * disabled ones, picks a colour from trigger flag and body, and hands the world-space shape to
 * Outline. Outline draws boxes from their corners and round shapes through Arc. Segments are only
 * ever appended, so the caller clears the list between frames.
 */
#include "platform/physics/PhysicsDebugView.h"

#include <cmath>

#include "platform/physics/PhysicsSpace.h"

namespace ember {

namespace {

// A full circle steps 15 degrees per segment; the half circles over capsule caps use 12 segments
// and so keep the same step.
constexpr int kCircleSegments = 24;

// Segments of the arc centre + r (u cos a + v sin a) for a from `start` to `end` (radians).
void Arc(Vec3 centre, Vec3 u, Vec3 v, float r, float start, float end, int segments, Rgba8 color,
         std::vector<PhysicsDebugLine>& out) {
    // The arc is round only if u and v are perpendicular unit vectors, as two different results of
    // Axis are for a unit quaternion.
    Vec3 prev = centre + r * (u * std::cos(start) + v * std::sin(start));
    for (int i = 1; i <= segments; ++i) {
        float a = start + (end - start) * float(i) / float(segments);
        Vec3 next = centre + r * (u * std::cos(a) + v * std::sin(a));
        out.push_back({prev, next, color});
        prev = next;
    }
}

Vec3 Axis(const Quat& q, int i) {
    Vec3 v(0);
    v[i] = 1;
    return q * v;
}

}  // namespace

void PhysicsDebugView::Outline(const ScaledShape& s, Rgba8 color, std::vector<PhysicsDebugLine>& out) {
    constexpr float kTwoPi = 2.0f * math::kPi;
    switch (s.type) {
        case ShapeType::Box: {
            Vec3 corner[8];
            for (int i = 0; i < 8; ++i) {
                // The bits of i choose the signs of x, y and z: corner 5 (binary 101) lies at +x,
                // -y, +z.
                Vec3 local((i & 1) ? s.halfExtents.x : -s.halfExtents.x,
                           (i & 2) ? s.halfExtents.y : -s.halfExtents.y,
                           (i & 4) ? s.halfExtents.z : -s.halfExtents.z);
                corner[i] = s.center + s.rotation * local;
            }
            // Corners differing in exactly one bit share an edge.
            for (int i = 0; i < 8; ++i)
                for (int bit = 1; bit < 8; bit <<= 1)
                    if (!(i & bit)) out.push_back({corner[i], corner[i | bit], color});
            break;
        }
        case ShapeType::Sphere:
            // Pairs each axis with the next, wrapping round, which gives circles in the xy, yz and
            // zx planes of the shape.
            for (int i = 0; i < 3; ++i)
                Arc(s.center, Axis(s.rotation, i), Axis(s.rotation, (i + 1) % 3), s.radius, 0, kTwoPi,
                    kCircleSegments, color, out);
            break;
        case ShapeType::Capsule: {
            Vec3 axis = Axis(s.rotation, s.axis);
            // The two axes across the capsule follow its own cyclically: for axis 1 (y), u is z
            // and v is x.
            Vec3 u = Axis(s.rotation, (s.axis + 1) % 3);
            Vec3 v = Axis(s.rotation, (s.axis + 2) % 3);
            Vec3 top = s.SegmentEnd(), bottom = s.SegmentStart();
            Arc(top, u, v, s.radius, 0, kTwoPi, kCircleSegments, color, out);
            Arc(bottom, u, v, s.radius, 0, kTwoPi, kCircleSegments, color, out);
            for (Vec3 side : {u, -u, v, -v})
                out.push_back({bottom + side * s.radius, top + side * s.radius, color});
            // Half circles over each cap, in the two planes through the axis.
            const float half = math::kPi;
            // From 0 to pi the sine is not negative, so the arc runs from u over the tip to -u;
            // the bottom cap negates the axis to bulge the other way.
            Arc(top, u, axis, s.radius, 0, half, kCircleSegments / 2, color, out);
            Arc(top, v, axis, s.radius, 0, half, kCircleSegments / 2, color, out);
            Arc(bottom, u, -axis, s.radius, 0, half, kCircleSegments / 2, color, out);
            Arc(bottom, v, -axis, s.radius, 0, half, kCircleSegments / 2, color, out);
            break;
        }
    }
}

void PhysicsDebugView::Build(const PhysicsSpace& space, std::vector<PhysicsDebugLine>& out) {
    space.ForEachCollider([&out](const ColliderInfo& c) {
        if (!c.enabled) return;
        Rgba8 color = kStatic;
        // The trigger colour wins over any body. bodyType means something only with a valid body,
        // and sleeping shows only on dynamic ones.
        if (c.isTrigger)
            color = kTrigger;
        else if (c.body.IsValid())
            color = c.bodyType == BodyType::Mover       ? kMover
                    : c.bodyType == BodyType::Kinematic ? kKinematic
                    : c.sleeping                        ? kSleeping
                                                        : kDynamic;
        Outline(c.world, color, out);
    });
}

}  // namespace ember
