/*
 * Builds one collider of each shape in turn, draws the space as debug lines and measures both ends
 * of every line against the collider's own world shape. Line counts and colours are checked too,
 * with one case static, one trigger and one kinematic. Each collider is disabled before the next
 * is made, so a pass sees only its own lines.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/physics/PhysicsDebugView.h"
#include "platform/physics/PhysicsSpace.h"

using namespace ember;

namespace {

// Distance from p to the surface of the shape (0 when on it).
float OffSurface(const ScaledShape& s, Vec3 p) {
    // The conjugate of a unit quaternion is its inverse, so this undoes the shape's rotation and
    // the box can be tested along its own axes.
    Vec3 local = glm::conjugate(s.rotation) * (p - s.center);
    switch (s.type) {
        case ShapeType::Box: {
            // On the surface: inside or on the box, and on at least one face.
            Vec3 d = glm::abs(local) - s.halfExtents;
            // With half extents (1, 1, 1), the point (1, 0.5, 0) gives d = (0, -0.5, -1), whose
            // maximum 0 means on a face; the centre gives 1.
            return std::fabs(std::max({d.x, d.y, d.z}));
        }
        case ShapeType::Sphere:
            return std::fabs(glm::length(local) - s.radius);
        case ShapeType::Capsule: {
            Vec3 a = s.SegmentStart(), b = s.SegmentEnd();
            // Clamping keeps the nearest point on the segment, so the end caps measure as spheres.
            // The floor of 1e-12 avoids dividing by zero when the segment has no length.
            float t =
                glm::clamp(glm::dot(p - a, b - a) / std::max(glm::dot(b - a, b - a), 1e-12f), 0.0f, 1.0f);
            return std::fabs(glm::length(p - (a + t * (b - a))) - s.radius);
        }
    }
    // A type matching no case gets a distance far above the 1e-4 tolerance, so the check fails.
    return 1e9f;
}

}  // namespace

TEST(PhysicsDebugView, OutlinesLieOnTheShapesAndAreColouredByKind) {
    PhysicsSpace space;
    struct Case {
        ColliderShape shape;
        ColliderPose pose;
        bool trigger;
        bool kinematic;
        size_t lines;
        Rgba8 color;
    };
    const Quat turned = math::FromEuler({20, 30, 40});
    const Case cases[] = {
        {ColliderShape::Box({1, 2, 3}, {0, 1, 0}),
         {{1, 2, 3}, turned, {2, 1, 1}},
         false,
         false,
         12,
         PhysicsDebugView::kStatic},
        {ColliderShape::Sphere(0.5f),
         {{-4, 0, 0}, turned, {1, 3, 1}},
         true,
         false,
         72,
         PhysicsDebugView::kTrigger},
        {ColliderShape::Capsule(0.3f, 2, 2),
         {{0, 0, 6}, turned, {1, 1, 1}},
         false,
         true,
         100,
         PhysicsDebugView::kKinematic},
    };
    for (const auto& c : cases) {
        ColliderDesc d;
        d.shape = c.shape;
        d.pose = c.pose;
        d.isTrigger = c.trigger;
        if (c.kinematic) {
            BodyDesc b;
            b.type = BodyType::Kinematic;
            b.position = c.pose.position;
            b.rotation = c.pose.rotation;
            d.body = space.CreateBody(b);
        }
        ColliderId id = space.CreateCollider(d);
        ScaledShape world = space.Collider(id)->world;
        std::vector<PhysicsDebugLine> lines;
        PhysicsDebugView::Build(space, lines);
        ASSERT_EQ(lines.size(), c.lines);
        for (const auto& l : lines) {
            EXPECT_LT(OffSurface(world, l.from), 1e-4f);
            EXPECT_LT(OffSurface(world, l.to), 1e-4f);
            EXPECT_EQ(l.color, c.color);
            if (world.type == ShapeType::Box) {  // an edge, not a diagonal
                float len = glm::length(l.to - l.from);
                Vec3 e = world.halfExtents * 2.0f;
                // Both ends of a face diagonal also lie on the surface, so only the length tells
                // it from an edge.
                EXPECT_TRUE(std::fabs(len - e.x) < 1e-4f || std::fabs(len - e.y) < 1e-4f ||
                            std::fabs(len - e.z) < 1e-4f);
            }
        }
        space.SetColliderEnabled(id, false);  // disabled colliders are not drawn
    }
    std::vector<PhysicsDebugLine> none;
    PhysicsDebugView::Build(space, none);
    EXPECT_TRUE(none.empty());
}
