#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "platform/physics/PhysicsSpace.h"
#include "platform/physics/ShapeOverlap.h"

using namespace ember;

namespace {

// The point of the shape nearest to p.
Vec3 Project(const ScaledShape& s, Vec3 p) {
    if (s.type == ShapeType::Box) {
        Vec3 local = glm::conjugate(s.rotation) * (p - s.center);
        return s.center + s.rotation * glm::clamp(local, -s.halfExtents, s.halfExtents);
    }
    Vec3 a = s.SegmentStart(), b = s.SegmentEnd(), ab = b - a;
    float len2 = glm::dot(ab, ab);
    float t = len2 > 1e-12f ? glm::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    Vec3 core = a + ab * t;
    Vec3 d = p - core;
    float dl = glm::length(d);
    return dl <= s.radius ? p : core + d * (s.radius / dl);
}

// Distance between two convex shapes by alternating projections: slow, but independent of
// the closed forms and of Bullet. Zero (nearly) when they overlap.
float Distance(const ScaledShape& a, const ScaledShape& b) {
    Vec3 p = a.center, q = b.center;
    // It only ever overestimates; near contact it converges slowly, so go on longer there.
    float last = 1e9f;
    for (int i = 0; i < 40000; ++i) {
        q = Project(b, p);
        p = Project(a, q);
        const float d = glm::length(p - q);
        if (d < 1e-7f || (i >= 400 && d > 0.05f)) break;
        if (i % 200 == 199) {
            if (last - d < 1e-8f) break;  // settled
            last = d;
        }
    }
    return glm::length(p - q);
}

ScaledShape RandomShape(std::mt19937& rng, ShapeType type) {
    std::uniform_real_distribution<float> size(0.1f, 1.0f), at(-1.5f, 1.5f), angle(-180, 180);
    ColliderShape shape =
        type == ShapeType::Box      ? ColliderShape::Box({2 * size(rng), 2 * size(rng), 2 * size(rng)})
        : type == ShapeType::Sphere ? ColliderShape::Sphere(size(rng))
                                    : ColliderShape::Capsule(size(rng), 4 * size(rng), int(rng() % 3));
    ColliderPose pose{
        {at(rng), at(rng), at(rng)}, math::FromEuler({angle(rng), angle(rng), angle(rng)}), Vec3(1)};
    return ScaledShape::From(shape, pose);
}

}  // namespace

// Every pair of kinds in random placements, against the slow reference: the closed forms where
// there are any, and the space's general test for a capsule against a box.
TEST(ShapeOverlapTest, AgreesWithAnIndependentDistance) {
    std::mt19937 rng(11);
    const ShapeType kinds[] = {ShapeType::Box, ShapeType::Sphere, ShapeType::Capsule};
    int checked = 0, touching = 0;
    for (ShapeType ka : kinds)
        for (ShapeType kb : kinds)
            for (int i = 0; i < 300; ++i) {
                ScaledShape a = RandomShape(rng, ka), b = RandomShape(rng, kb);
                const float d = Distance(a, b);
                if (d > 1e-5f && d < 2e-3f) continue;  // too close to call for the reference
                const bool expected = d <= 1e-5f;
                bool got;
                ShapeOverlap::Result r = ShapeOverlap::Test(a, b);
                if (r == ShapeOverlap::Result::Unknown) {
                    // A capsule collider in a space, queried with the box.
                    const ScaledShape& box = ka == ShapeType::Box ? a : b;
                    const ScaledShape& capsule = ka == ShapeType::Box ? b : a;
                    ASSERT_EQ(capsule.type, ShapeType::Capsule);
                    PhysicsSpace space;
                    ColliderDesc desc;
                    desc.shape = ColliderShape::Capsule(
                        capsule.radius, 2 * (capsule.halfSegment + capsule.radius), capsule.axis);
                    desc.pose = {capsule.center, capsule.rotation, Vec3(1)};
                    space.CreateCollider(desc);
                    got = space.CheckBox(box.center, box.halfExtents, box.rotation, ~0u);
                } else {
                    got = r == ShapeOverlap::Result::Touching;
                }
                EXPECT_EQ(got, expected) << int(ka) << " vs " << int(kb) << " #" << i << " distance " << d;
                ++checked;
                touching += expected;
            }
    EXPECT_GT(checked, 2400);
    EXPECT_GT(touching, 600);  // both answers well represented
    EXPECT_LT(touching, checked - 600);
}

// Boxes turned so that only an edge-against-edge axis separates them.
TEST(ShapeOverlapTest, EdgeAgainstEdgeBoxes) {
    auto box = [](Vec3 at, Quat q) {
        return ScaledShape::From(ColliderShape::Box({1, 1, 1}), {at, q, Vec3(1)});
    };
    const Quat aboutZ = math::AngleAxis(45, {0, 0, 1}), aboutX = math::AngleAxis(45, {1, 0, 0});
    // A's edge along z and B's edge along x meet at x = y = 0.7071 from each centre.
    const float reach = std::sqrt(0.5f);
    for (float gap : {-0.01f, 0.01f}) {
        ScaledShape a = box({0, 0, 0}, aboutZ);
        ScaledShape b = box({0, 2 * reach + gap, 0}, aboutX);
        EXPECT_EQ(ShapeOverlap::Test(a, b) == ShapeOverlap::Result::Touching, gap < 0) << gap;
    }
}
