#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/physics/PhysicsSpace.h"

using namespace ember;

namespace {

constexpr int kGround = 6;
constexpr int kWall = 7;
constexpr std::uint32_t kGroundMask = 1u << kGround;
constexpr std::uint32_t kWallMask = 1u << kWall;
const Quat kNoTurn{1, 0, 0, 0};

ColliderId Add(PhysicsSpace& space, ColliderShape shape, Vec3 at, int layer, bool trigger = false,
               Quat rotation = Quat(1, 0, 0, 0), Vec3 scale = Vec3(1)) {
    ColliderDesc d;
    d.shape = shape;
    d.pose = {at, rotation, scale};
    d.layer = layer;
    d.isTrigger = trigger;
    return space.CreateCollider(d);
}

}  // namespace

// A 4 m ground slab (top at y = 0) with a trigger pad on it, and a wall on its own layer.
TEST(PhysicsQueries, OverlapTestsHonourMaskAndTriggers) {
    PhysicsSpace space;
    Add(space, ColliderShape::Box({4, 1, 4}), {0, -0.5f, 0}, kGround);
    Add(space, ColliderShape::Box({1, 1, 1}), {6, 0.5f, 0}, kGround, true);
    Add(space, ColliderShape::Box({1, 2, 4}), {-3, 1, 0}, kWall);

    struct Case {
        const char* what;
        bool box;
        Vec3 center;
        Vec3 size;  // half extents, or x = radius
        std::uint32_t mask;
        QueryTriggers triggers;
        bool hit;
    };
    const QueryTriggers ignore = QueryTriggers::Ignore, collide = QueryTriggers::Collide;
    const Case cases[] = {
        {"sphere at the feet", false, {0, 0.2f, 0}, {0.4f, 0, 0}, kGroundMask, ignore, true},
        {"sphere clear above", false, {0, 0.45f, 0}, {0.4f, 0, 0}, kGroundMask, ignore, false},
        {"sphere just touching", false, {0, 0.4f, 0}, {0.4f, 0, 0}, kGroundMask, ignore, true},
        {"box ahead over the slab", true, {1.8f, -0.1f, 0}, {0.3f, 0.3f, 0.3f}, kGroundMask, ignore, true},
        {"box ahead past the edge", true, {2.35f, -0.1f, 0}, {0.3f, 0.3f, 0.3f}, kGroundMask, ignore, false},
        {"box reaching the edge corner",
         true,
         {2.29f, 0.29f, 0},
         {0.3f, 0.3f, 0.3f},
         kGroundMask,
         ignore,
         true},
        {"wall not in the mask", true, {-3, 1, 0}, {0.2f, 0.2f, 0.2f}, kGroundMask, ignore, false},
        {"wall in the mask", true, {-3, 1, 0}, {0.2f, 0.2f, 0.2f}, kGroundMask | kWallMask, ignore, true},
        {"trigger pad ignored by default", false, {6, 0.5f, 0}, {0.2f, 0, 0}, kGroundMask, ignore, false},
        {"trigger pad when asked", false, {6, 0.5f, 0}, {0.2f, 0, 0}, kGroundMask, collide, true},
        {"empty mask", false, {0, 0, 0}, {1, 0, 0}, 0, collide, false},
    };
    for (const auto& c : cases) {
        bool hit = c.box ? space.CheckBox(c.center, c.size, kNoTurn, c.mask, c.triggers)
                         : space.CheckSphere(c.center, c.size.x, c.mask, c.triggers);
        EXPECT_EQ(hit, c.hit) << c.what;
    }
}

// Scale and rotation shape the collider the queries see: a unit box stretched to 4 m along x and
// turned 45 degrees about y, a sphere scaled by its largest axis, a capsule lying along x.
TEST(PhysicsQueries, ScaledAndTurnedShapes) {
    PhysicsSpace space;
    Add(space, ColliderShape::Box({1, 1, 1}), {0, 0, 0}, 0, false, math::AngleAxis(45, math::Up), {4, 1, 1});
    Add(space, ColliderShape::Sphere(0.5f, {0, 0, 1}), {10, 0, 0}, 0, false, kNoTurn, {1, 1, 3});
    Add(space, ColliderShape::Capsule(0.5f, 4, 0), {20, 0, 0}, 0);

    const Vec3 along = math::AngleAxis(45, math::Up) * Vec3(1, 0, 0);
    const Vec3 across = math::AngleAxis(45, math::Up) * Vec3(0, 0, 1);
    struct Case {
        Vec3 point;
        bool hit;
    };
    const Case cases[] = {
        {along * 1.9f, true},      {along * 2.1f, false},
        {across * 0.45f, true},    {across * 0.55f, false},
        {{10, 0, 3 + 1.4f}, true}, {{10, 0, 3 + 1.6f}, false},  // centre offset scaled too: (0,0,3)
        {{21.9f, 0, 0}, true},     {{22.1f, 0, 0}, false},
        {{20, 0.6f, 0}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(space.CheckSphere(c.point, 0.01f, ~0u), c.hit)
            << c.point.x << " " << c.point.y << " " << c.point.z;
}

TEST(PhysicsQueries, OverlapSphereListsOldestFirst) {
    PhysicsSpace space;
    ColliderId a = Add(space, ColliderShape::Sphere(1), {0, 0, 0}, 0);
    ColliderId gone = Add(space, ColliderShape::Sphere(1), {0.5f, 0, 0}, 0);
    ColliderId b = Add(space, ColliderShape::Box({1, 1, 1}), {1, 0, 0}, 0, true);
    Add(space, ColliderShape::Box({1, 1, 1}), {9, 0, 0}, 0);
    space.DestroyCollider(gone);
    ColliderId c = Add(space, ColliderShape::Sphere(1), {-1.5f, 0, 0}, 0);  // takes the freed slot
    ColliderId off = Add(space, ColliderShape::Sphere(1), {0, 1, 0}, 0);
    space.SetColliderEnabled(off, false);

    EXPECT_EQ(space.OverlapSphere({0, 0, 0}, 1, ~0u, QueryTriggers::Collide),
              (std::vector<ColliderId>{a, b, c}));
    EXPECT_EQ(space.OverlapSphere({0, 0, 0}, 1, ~0u), (std::vector<ColliderId>{a, c}));
    EXPECT_EQ(space.OverlapBox({1.3f, 0, 0}, {0.1f, 0.1f, 0.1f}, kNoTurn, ~0u, QueryTriggers::Collide),
              (std::vector<ColliderId>{b}));
}

TEST(PhysicsQueries, RaycastFindsNearestInMask) {
    PhysicsSpace space;
    ColliderId ground = Add(space, ColliderShape::Box({10, 1, 10}), {0, -0.5f, 0}, kGround);
    ColliderId wall = Add(space, ColliderShape::Box({10, 4, 1}), {0, 2, 5}, kWall);
    Add(space, ColliderShape::Sphere(0.5f), {0, 1, 2}, kGround, true);

    auto down = space.Raycast({0, 3, 0}, {0, -2, 0}, 10, kGroundMask);
    ASSERT_TRUE(down);
    EXPECT_EQ(down->collider, ground);
    EXPECT_NEAR(down->distance, 3, 1e-3);
    EXPECT_NEAR(down->point.y, 0, 1e-3);
    EXPECT_NEAR(down->normal.y, 1, 1e-3);

    // Along z the trigger comes first, then the wall; the ground is never on the ray.
    auto ahead = space.Raycast({0, 1, 0}, {0, 0, 1}, 20, kGroundMask | kWallMask);
    ASSERT_TRUE(ahead);
    EXPECT_EQ(ahead->collider, wall);
    EXPECT_NEAR(ahead->distance, 4.5f, 1e-3);
    auto withTriggers = space.Raycast({0, 1, 0}, {0, 0, 1}, 20, ~0u, QueryTriggers::Collide);
    ASSERT_TRUE(withTriggers);
    EXPECT_NEAR(withTriggers->distance, 1.5f, 1e-3);

    EXPECT_FALSE(space.Raycast({0, 1, 0}, {0, 0, 1}, 4, kWallMask));  // too short
    EXPECT_FALSE(space.Raycast({0, 1, 0}, {0, 0, 1}, 20, kGroundMask));
    EXPECT_FALSE(space.Raycast({0, 1, 0}, {0, 0, 0}, 20, ~0u));  // no direction
}

// Boxes of one size share their Bullet shapes: growing one (by its shape or its object's scale),
// or replacing one that went, leaves the others exactly as they were.
TEST(PhysicsQueries, BoxesOfOneSizeStayTheirOwnSize) {
    PhysicsSpace space;
    std::vector<ColliderId> boxes;
    for (int i = 0; i < 4; ++i)
        boxes.push_back(Add(space, ColliderShape::Box({1, 1, 1}), {3.0f * i, 0.5f, 0}, kGround));
    space.SetColliderShape(boxes[1], ColliderShape::Box({1, 3, 1}));
    space.SetColliderPose(boxes[2], {{6, 0.5f, 0}, kNoTurn, {1, 2, 1}});
    space.DestroyCollider(boxes[3]);
    boxes[3] = Add(space, ColliderShape::Box({1, 1, 1}), {9, 0.5f, 0}, kGround);
    const float tops[] = {1.0f, 2.0f, 1.5f, 1.0f};
    for (int i = 0; i < 4; ++i) {
        auto down = space.Raycast({3.0f * i, 5, 0}, {0, -1, 0}, 10, kGroundMask);
        ASSERT_TRUE(down) << i;
        EXPECT_EQ(down->collider, boxes[i]) << i;
        EXPECT_NEAR(down->point.y, tops[i], 1e-3) << i;
    }
}

// Colliders handed to a body move with it; handed back they stay where they are.
TEST(PhysicsQueries, AttachedCollidersFollowTheirBody) {
    PhysicsSpace space;
    BodyDesc bd;
    bd.type = BodyType::Kinematic;
    bd.position = {0, 0, 0};
    BodyId body = space.CreateBody(bd);
    ColliderDesc d;
    d.shape = ColliderShape::Box({1, 1, 1});
    d.pose.position = {2, 0, 0};  // one to the side of the body's object
    d.body = body;
    ColliderId box = space.CreateCollider(d);

    space.SetBodyPose(body, {0, 0, 10}, math::AngleAxis(90, math::Up));
    EXPECT_FALSE(space.CheckSphere({2, 0, 0}, 0.1f, ~0u));
    EXPECT_TRUE(space.CheckSphere({0, 0, 8}, 0.1f, ~0u));  // +x turned by 90 degrees about y is -z
    EXPECT_NEAR(space.Collider(box)->pose.position.z, 8, 1e-4);

    space.AttachCollider(box, BodyId{});
    space.SetBodyPose(body, {0, 0, 0}, kNoTurn);
    EXPECT_TRUE(space.CheckSphere({0, 0, 8}, 0.1f, ~0u));

    space.DestroyCollider(box);
    EXPECT_FALSE(space.CheckSphere({0, 0, 8}, 0.1f, ~0u));
    EXPECT_FALSE(space.Collider(box));
    space.SetColliderEnabled(box, true);  // a stale handle is harmless
    EXPECT_EQ(space.ColliderCount(), 0u);
}
