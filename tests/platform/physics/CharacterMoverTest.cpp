#include <gtest/gtest.h>

#include <algorithm>

#include "platform/physics/PhysicsSpace.h"

using namespace ember;

namespace {

constexpr int kGround = 6;
constexpr int kPlayer = 7;
constexpr int kOther = 8;  // does not interact with the player
constexpr std::uint32_t kGroundMask = 1u << kGround;
constexpr float kFrame = 1.0f / 60.0f;

struct MoverScene {
    PhysicsSpace space;
    MoverId mover;

    MoverScene() {
        PhysicsLayers layers;
        layers.SetCollides(kPlayer, kOther, false);
        space.SetLayers(layers);
    }
    ColliderId Box(Vec3 size, Vec3 at, int layer = kGround, bool trigger = false) {
        ColliderDesc d;
        d.shape = ColliderShape::Box(size);
        d.pose.position = at;
        d.layer = layer;
        d.isTrigger = trigger;
        return space.CreateCollider(d);
    }
    // The hunter's capsule: feet at its object's position, 0.5 m radius, 2 m tall.
    void Spawn(Vec3 feet) {
        MoverDesc d;
        d.position = feet;
        d.center = {0, 1, 0};
        d.radius = 0.5f;
        d.height = 2;
        d.stepOffset = 0.3f;
        d.layer = kPlayer;
        mover = space.CreateMover(d);
    }
    Vec3 Feet() const { return space.MoverPosition(mover); }
};

// The walk and fall of the player's movement, done the way the game does it each frame:
// a sphere test at the feet, the fall velocity snapped to -1 on landing, gravity added, and
// the mover moved by the fall, after the walk (when the box ahead finds ground).
struct Walker {
    MoverScene& scene;
    float velocityY = 0;
    bool grounded = false;

    bool GroundAhead(Vec3 direction) const {
        Vec3 centre = scene.Feet() + direction * 0.8f + Vec3(0, -0.1f, 0);
        return scene.space.CheckBox(centre, {0.2f, 0.2f, 0.2f}, Quat(1, 0, 0, 0), kGroundMask);
    }
    void Frame(Vec3 walk) {
        if (glm::length(walk) > 0 && GroundAhead(math::Normalized(walk)))
            scene.space.Move(scene.mover, walk * kFrame);
        grounded = scene.space.CheckSphere(scene.Feet(), 0.4f, kGroundMask);
        if (grounded && velocityY < 0) velocityY = -1;
        velocityY += -9.81f * kFrame;
        scene.space.Move(scene.mover, {0, velocityY * kFrame, 0});
    }
};

}  // namespace

TEST(CharacterMover, SlidesAlongAWallWithoutEnteringIt) {
    MoverScene s;
    s.Box({20, 1, 20}, {0, -0.5f, 0});
    s.Box({1, 3, 20}, {2.5f, 1.5f, 0});  // inner face at x = 2
    s.Spawn({0, 0, 0});
    float maxX = 0;
    for (int i = 0; i < 60; ++i) {
        CollisionFlags flags = s.space.Move(s.mover, {0.1f, 0, 0.05f});
        maxX = std::max(maxX, s.Feet().x);
        if (i > 20) {
            EXPECT_TRUE(flags & CollisionSides);
        }
    }
    EXPECT_LE(maxX, 2.0f - 0.5f);
    EXPECT_GT(s.Feet().x, 1.45f);
    EXPECT_NEAR(s.Feet().z, 3.0f, 1e-3f);  // the push along the wall is kept in full
    EXPECT_NEAR(s.Feet().y, 0.0f, 0.02f);
}

TEST(CharacterMover, StaysOnABoxFloorWithTheGravityStep) {
    MoverScene s;
    s.Box({4, 1, 4}, {0, 0.5f, 0});  // top at y = 1
    s.Spawn({0, 2, 0});
    Walker w{s};
    int landedAt = -1;
    for (int frame = 0; frame < 300; ++frame) {
        w.Frame(Vec3(0));
        if (landedAt < 0 && w.grounded) landedAt = frame;
        if (landedAt >= 0) {
            EXPECT_GE(s.Feet().y, 1.0f - 1e-3f) << frame;
            EXPECT_LE(s.Feet().y, 1.0f + 0.4f) << frame;
        }
    }
    ASSERT_GE(landedAt, 0);
    EXPECT_TRUE(w.grounded);
    EXPECT_TRUE(s.space.IsGrounded(s.mover));
    EXPECT_NEAR(s.Feet().y, 1.0f, 0.02f);
    // At rest the fall speed is held near the landing value instead of growing.
    EXPECT_GT(w.velocityY, -1.5f);
}

TEST(CharacterMover, BoxTestAheadStopsAtTheFloorsEdge) {
    MoverScene s;
    s.Box({4, 1, 4}, {0, 0.5f, 0});  // edges at x, z = +-2
    s.Spawn({0, 1, 0});
    Walker w{s};
    for (int frame = 0; frame < 240; ++frame) w.Frame({0, 0, 4});  // 4 m/s toward +z for 4 s
    EXPECT_LT(s.Feet().z, 2.0f);
    EXPECT_GT(s.Feet().z, 1.0f);  // it did walk up to the edge
    EXPECT_NEAR(s.Feet().y, 1.0f, 0.02f);
    EXPECT_FALSE(w.GroundAhead({0, 0, 1}));
    EXPECT_TRUE(w.GroundAhead({0, 0, -1}));  // turned around it can walk again
}

TEST(CharacterMover, ClimbsLedgesUpToTheStepOffsetOnly) {
    struct Case {
        float ledge;
        bool climbs;
    };
    for (const Case c : {Case{0.2f, true}, Case{0.5f, false}}) {
        MoverScene s;
        s.Box({20, 1, 20}, {0, -0.5f, 0});
        s.Box({2, c.ledge, 2}, {0, c.ledge / 2, 3});  // front face at z = 2
        s.Spawn({0, 0, 0});
        Walker w{s};
        for (int frame = 0; frame < 90; ++frame) w.Frame({0, 0, 2});
        if (c.climbs) {
            EXPECT_NEAR(s.Feet().y, c.ledge, 0.03f) << c.ledge;
            EXPECT_GT(s.Feet().z, 2.0f) << c.ledge;
        } else {
            EXPECT_NEAR(s.Feet().y, 0, 0.03f) << c.ledge;
            EXPECT_LE(s.Feet().z, 1.5f) << c.ledge;
        }
    }
}

// Only solid colliders on interacting layers stop the mover: not triggers, not colliders on
// its own body, not layers the matrix keeps apart. A disabled mover does not move at all.
TEST(CharacterMover, WhatStopsIt) {
    MoverScene s;
    s.Box({20, 1, 20}, {0, -0.5f, 0});
    s.Box({1, 3, 1}, {0, 1.5f, 2}, kGround, true);  // a trigger volume in the way
    s.Box({1, 3, 1}, {0, 1.5f, 4}, kOther);         // a wall the player's layer ignores
    s.Box({1, 3, 1}, {0, 1.5f, 7}, kGround);        // a real wall
    s.Spawn({0, 0, 0});
    ColliderDesc range;
    range.shape = ColliderShape::Box({1, 1, 1}, {0, 1, 1});  // solid, carried ahead of it
    range.pose.position = s.Feet();
    range.body = s.space.MoverBody(s.mover);
    s.space.CreateCollider(range);

    for (int i = 0; i < 100; ++i) s.space.Move(s.mover, {0, 0, 0.1f});
    EXPECT_NEAR(s.Feet().z, 6.5f - 0.5f, 0.02f);

    s.space.SetColliderEnabled(s.space.MoverCollider(s.mover), false);
    EXPECT_EQ(s.space.Move(s.mover, {0, 0, -3}), CollisionNone);
    EXPECT_NEAR(s.Feet().z, 6.0f, 0.02f);
}

TEST(CharacterMover, PushedOutOfWhatItWasPlacedInside) {
    MoverScene s;
    s.Box({20, 1, 20}, {0, -0.5f, 0});
    s.Spawn({0, -0.3f, 0});  // feet sunk 0.3 m into the floor
    CollisionFlags flags = s.space.Move(s.mover, {0, 0, 0});
    EXPECT_TRUE(flags & CollisionBelow);
    EXPECT_NEAR(s.Feet().y, 0, 2e-3f);
    EXPECT_NEAR(s.Feet().x, 0, 1e-3f);
}
