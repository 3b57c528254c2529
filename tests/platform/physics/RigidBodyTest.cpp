#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/physics/PhysicsSpace.h"

using namespace ember;

namespace {

constexpr float kStep = 0.02f;
const Quat kNoTurn{1, 0, 0, 0};

struct BodyScene {
    PhysicsSpace space;

    BodyScene() { Static(ColliderShape::Box({40, 1, 40}), {0, -0.5f, 0}); }  // floor, top at y = 0

    ColliderId Static(ColliderShape shape, Vec3 at, int layer = 0) {
        ColliderDesc d;
        d.shape = shape;
        d.pose.position = at;
        d.layer = layer;
        return space.CreateCollider(d);
    }
    BodyId Body(Vec3 at, float mass = 1, BodyType type = BodyType::Dynamic, bool gravity = true) {
        BodyDesc d;
        d.position = at;
        d.mass = mass;
        d.type = type;
        d.useGravity = gravity;
        return space.CreateBody(d);
    }
    ColliderId Attach(BodyId body, ColliderShape shape, Vec3 offset = Vec3(0), Vec3 scale = Vec3(1),
                      int layer = 0) {
        ColliderDesc d;
        d.shape = shape;
        d.pose = {space.BodyPosition(body) + offset, space.BodyRotation(body), scale};
        d.body = body;
        d.layer = layer;
        return space.CreateCollider(d);
    }
    // A piece of meat: a 30 cm box.
    BodyId Meat(Vec3 at) {
        BodyId b = Body(at);
        Attach(b, ColliderShape::Box({0.3f, 0.3f, 0.3f}));
        return b;
    }
    void Run(float seconds) {
        for (int i = 0; i < int(seconds / kStep + 0.5f); ++i) space.Step(kStep);
    }
};

}  // namespace

TEST(RigidBodies, ImpulseMovesABodyAlongItUntilItRestsOnTheFloor) {
    BodyScene s;
    BodyId meat = s.Meat({0, 0.15f, 0});
    s.Run(0.5f);
    s.space.AddForce(meat, {3, 0, 0}, ForceMode::Impulse);
    EXPECT_NEAR(s.space.Velocity(meat).x, 3, 1e-4);
    s.Run(0.2f);
    EXPECT_GT(s.space.BodyPosition(meat).x, 0.3f);
    s.Run(6);
    Vec3 p = s.space.BodyPosition(meat);
    EXPECT_GT(p.x, 0.5f);
    EXPECT_NEAR(p.z, 0, 0.05f);
    EXPECT_NEAR(p.y, 0.15f, 0.02f);
    EXPECT_LT(glm::length(s.space.Velocity(meat)), 0.05f);
    EXPECT_TRUE(s.space.IsSleeping(meat));
}

// A piece lying still on the floor sleeps half a second after it came to rest, and stays put.
TEST(RigidBodies, APieceAtRestSleepsWithinHalfASecond) {
    BodyScene s;
    BodyId meat = s.Meat({0, 0.15f, 0});
    s.Run(0.3f);
    EXPECT_FALSE(s.space.IsSleeping(meat));
    s.Run(0.4f);
    EXPECT_TRUE(s.space.IsSleeping(meat));
    EXPECT_NEAR(s.space.BodyPosition(meat).y, 0.15f, 0.02f);
}

TEST(RigidBodies, TenMeatPiecesDroppedOnOneSpotComeToRestOnEachOther) {
    BodyScene s;
    std::vector<BodyId> pieces;
    for (int i = 0; i < 10; ++i) {
        pieces.push_back(s.Meat({0, 1.0f, 0}));
        s.Run(0.2f);
    }
    s.Run(12);
    float top = 0;
    for (size_t i = 0; i < pieces.size(); ++i) {
        Vec3 p = s.space.BodyPosition(pieces[i]);
        EXPECT_GE(p.y, 0.15f - 0.02f) << "piece " << i << " sank into the floor";
        EXPECT_LT(glm::length(s.space.Velocity(pieces[i])), 0.05f) << "piece " << i << " still moving";
        EXPECT_TRUE(s.space.IsSleeping(pieces[i])) << "piece " << i;
        top = std::max(top, p.y);
        for (size_t j = 0; j < i; ++j) {
            float gap = glm::length(p - s.space.BodyPosition(pieces[j]));
            EXPECT_GE(gap, 0.3f * 0.9f) << "pieces " << j << " and " << i << " sank into each other";
        }
    }
    EXPECT_GT(top, 0.5f);  // they rest on each other, not all side by side on the floor
}

// Force and acceleration act through one step, impulse and velocity change at once; the mass
// counts for force and impulse only.
TEST(RigidBodies, ForceModes) {
    struct Case {
        ForceMode mode;
        float expected;  // x velocity after one step, push of 10 on a body of mass 2
    };
    const Case cases[] = {
        {ForceMode::Force, 10.0f / 2 * kStep},
        {ForceMode::Acceleration, 10.0f * kStep},
        {ForceMode::Impulse, 10.0f / 2},
        {ForceMode::VelocityChange, 10.0f},
    };
    for (const auto& c : cases) {
        BodyScene s;
        BodyId b = s.Body({0, 5, 0}, 2, BodyType::Dynamic, false);
        s.Attach(b, ColliderShape::Sphere(0.2f));
        s.space.AddForce(b, {10, 0, 0}, c.mode);
        s.space.Step(kStep);
        EXPECT_NEAR(s.space.Velocity(b).x, c.expected, 1e-4) << int(c.mode);
        s.space.Step(kStep);
        EXPECT_NEAR(s.space.Velocity(b).x, c.expected, 1e-4) << int(c.mode) << " kept acting";
        EXPECT_NEAR(s.space.BodyPosition(b).y, 5, 1e-5) << "no gravity";
    }
}

TEST(RigidBodies, KinematicBodiesFollowTheirObjectAndPushDynamicOnes) {
    BodyScene s;
    BodyId pusher = s.Body({-2, 0.5f, 0}, 1, BodyType::Kinematic);
    s.Attach(pusher, ColliderShape::Box({1, 1, 1}));
    BodyId meat = s.Meat({0, 0.15f, 0});
    s.space.AddForce(pusher, {0, 100, 0}, ForceMode::Impulse);  // ignored: kinematic
    for (int i = 0; i < 100; ++i) {
        s.space.SetBodyPose(pusher, {-2 + 0.04f * i, 0.5f, 0}, kNoTurn);
        s.space.Step(kStep);
    }
    EXPECT_NEAR(s.space.BodyPosition(pusher).x, 1.96f, 1e-4);
    EXPECT_NEAR(s.space.BodyPosition(pusher).y, 0.5f, 1e-4);
    EXPECT_GT(s.space.BodyPosition(meat).x, 1.96f + 0.5f);  // shoved ahead of it

    // Made dynamic (an animal at its death) it falls and takes forces.
    s.space.SetBodyPose(pusher, {5, 3, 0}, kNoTurn);
    s.space.SetBodyKinematic(pusher, false);
    s.space.AddForce(pusher, {0, 0, 2}, ForceMode::VelocityChange);
    s.Run(3);
    EXPECT_NEAR(s.space.BodyPosition(pusher).y, 0.5f, 0.03f);
    EXPECT_GT(s.space.BodyPosition(pusher).z, 1.0f);
}

// A kinematic body no dynamic body can meet is left out of the solver. It still pushes one that
// arrives later on a layer it meets (here after the only other dynamic body, on a layer it does
// not meet, went), reports the velocity it is moved with all along (between a move and the next
// step, that of the step before), and passes through once its own layer no longer meets the
// other's.
TEST(RigidBodies, KinematicBodiesPushDynamicOnesThatArriveLater) {
    BodyScene s;
    PhysicsLayers layers;
    layers.SetCollides(3, 9, false);
    layers.SetCollides(5, 0, false);
    s.space.SetLayers(layers);
    BodyId pusher = s.Body({-2, 0.5f, 0}, 1, BodyType::Kinematic);
    ColliderId pusherBox = s.Attach(pusher, ColliderShape::Box({1, 1, 1}), Vec3(0), Vec3(1), 3);
    BodyId ghost = s.Body({-1, 0.15f, 0});
    s.Attach(ghost, ColliderShape::Box({0.3f, 0.3f, 0.3f}), Vec3(0), Vec3(1), 9);
    int step = 0;
    float lastSpeed = 0;
    auto push = [&](int steps, float speed) {
        for (int i = 0; i < steps; ++i, ++step) {
            Vec3 at = s.space.BodyPosition(pusher) + Vec3(speed * kStep, 0, 0);
            s.space.SetBodyPose(pusher, at, kNoTurn);
            EXPECT_NEAR(s.space.Velocity(pusher).x, lastSpeed, 1e-3) << "moved before step " << step;
            s.space.Step(kStep);
            EXPECT_NEAR(s.space.Velocity(pusher).x, speed, 1e-3) << "step " << step;
            lastSpeed = speed;
        }
    };
    push(10, 2);
    EXPECT_NEAR(s.space.BodyPosition(ghost).x, -1, 1e-4);  // passed through
    s.space.DestroyBody(ghost);
    push(10, 2);
    BodyId meat = s.Meat({0, 0.15f, 0});  // layer 0, which the pusher meets
    push(80, 2);
    EXPECT_NEAR(s.space.BodyPosition(pusher).x, 2, 1e-3);
    EXPECT_GT(s.space.BodyPosition(meat).x, 2 + 0.5f);  // ahead of it

    s.space.SetColliderLayer(pusherBox, 5);
    lastSpeed = 0;  // rebuilt for its new layer, it starts again at rest
    push(50, 0);    // the meat slides to a stop
    const float shoved = s.space.BodyPosition(meat).x;
    push(40, 4);
    EXPECT_GT(s.space.BodyPosition(pusher).x, shoved + 1);
    EXPECT_NEAR(s.space.BodyPosition(meat).x, shoved, 0.05f);
}

// The pose written back is that of the body's object, wherever its colliders sit: a box one
// metre to the side of its object lands flat, its object one metre beside it.
TEST(RigidBodies, OffsetAndScaledCollidersRestWhereTheyShould) {
    BodyScene s;
    BodyId b = s.Body({0, 2, 0});
    ColliderId box = s.Attach(b, ColliderShape::Box({0.2f, 0.2f, 0.2f}, {1, 0, 0}), Vec3(0), {2, 2, 2});
    s.Run(4);
    Vec3 p = s.space.BodyPosition(b);
    EXPECT_NEAR(p.y, 0.2f, 0.02f);  // 0.4 m box after scaling, resting on the floor
    EXPECT_LT(math::Angle(s.space.BodyRotation(b), kNoTurn), 2.0f);
    Vec3 boxCentre = s.space.Collider(box)->world.center;
    EXPECT_NEAR(boxCentre.x - p.x, 2.0f, 0.02f);  // the centre offset scales with the object
    EXPECT_NEAR(boxCentre.y, 0.2f, 0.02f);
    EXPECT_TRUE(s.space.CheckSphere(boxCentre, 0.05f, ~0u));
}

// A collider turned within its object: the body follows the collider, and the pose written back
// is still the object's own, turned as it was.
TEST(RigidBodies, ATurnedColliderLeavesItsObjectUnturned) {
    BodyScene s;
    BodyId b = s.Body({0, 1, 0});
    const Quat quarter = glm::angleAxis(glm::radians(90.0f), Vec3(0, 1, 0));
    ColliderDesc d;
    d.shape = ColliderShape::Box({1.0f, 0.2f, 0.4f});
    d.pose = {{1, 1, 0}, quarter, Vec3(1)};
    d.body = b;
    ColliderId slab = s.space.CreateCollider(d);
    s.Run(3);
    Vec3 p = s.space.BodyPosition(b);
    EXPECT_NEAR(p.y, 0.1f, 0.02f);  // lying flat on the floor
    EXPECT_LT(math::Angle(s.space.BodyRotation(b), kNoTurn), 2.0f);
    auto info = s.space.Collider(slab);
    ASSERT_TRUE(info);
    EXPECT_NEAR(glm::length(info->world.center - p - Vec3(1, 0, 0)), 0, 0.02f);
    EXPECT_LT(math::Angle(info->world.rotation, quarter), 2.0f);
}

// Contacts end with the touch: a box lifted a hand's breadth off the box it rested on (near
// enough for the two to stay a candidate pair) is not held up where it was; it falls back.
TEST(RigidBodies, ABoxLiftedOffItsSupportFallsBack) {
    BodyScene s;
    BodyId below = s.Body({0, 0.25f, 0});
    s.Attach(below, ColliderShape::Box({0.5f, 0.5f, 0.5f}));
    BodyId above = s.Body({0, 0.75f, 0});
    s.Attach(above, ColliderShape::Box({0.5f, 0.5f, 0.5f}));
    s.Run(1);
    ASSERT_NEAR(s.space.BodyPosition(above).y, 0.75f, 0.02f);
    for (BodyId b : {below, above}) {
        s.space.SetBodyPose(b, s.space.BodyPosition(b) + Vec3(0, 0.1f, 0), kNoTurn);
        s.space.Step(kStep);
        EXPECT_LT(s.space.Velocity(b).y, -0.1f) << "falling at once";
        s.Run(1);
    }
    EXPECT_NEAR(s.space.BodyPosition(below).y, 0.25f, 0.02f);
    EXPECT_NEAR(s.space.BodyPosition(above).y, 0.75f, 0.02f);
}

TEST(RigidBodies, LayersThatDoNotInteractPassThrough) {
    BodyScene s;
    PhysicsLayers layers;
    layers.SetName(9, "DeadAnimal");
    layers.SetCollides(9, 0, false);
    s.space.SetLayers(layers);
    BodyId a = s.Body({0, 1, 0});
    ColliderId body = s.Attach(a, ColliderShape::Box({0.5f, 0.5f, 0.5f}));
    s.Run(1);
    EXPECT_NEAR(s.space.BodyPosition(a).y, 0.25f, 0.02f);
    s.space.SetColliderLayer(body, 9);
    s.Run(1);
    EXPECT_LT(s.space.BodyPosition(a).y, -1.0f);
}

TEST(RigidBodies, RemovingTheBodyLeavesItsCollidersInPlace) {
    BodyScene s;
    BodyId meat = s.Meat({0, 3, 0});
    ColliderId sphere = s.Attach(meat, ColliderShape::Sphere(0.4f));
    s.Run(2);
    Vec3 rest = s.space.BodyPosition(meat);
    s.space.DestroyBody(meat);
    EXPECT_FALSE(s.space.IsAlive(meat));
    s.Run(1);
    auto info = s.space.Collider(sphere);
    ASSERT_TRUE(info);
    EXPECT_FALSE(info->body.IsValid());
    EXPECT_NEAR(glm::length(info->world.center - rest), 0, 1e-4);
    s.space.AddForce(meat, {0, 10, 0}, ForceMode::Impulse);  // stale handle: nothing happens
}
