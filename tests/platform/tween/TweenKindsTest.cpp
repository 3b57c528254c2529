/*
 * Runs the tween kinds through one shared routine: a table pairs a function that starts a tween
 * with one that checks where it ended, and a loop plays each pair on a fresh object for longer
 * than the tween lasts. The parent's transform keeps world and local results apart, so a tween
 * working in the wrong space misses its expected value. The remaining tests step the world by hand
 * to catch tweens midway, where the start value, the direction of a turn and the target a tween is
 * filed under show.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/scene/World.h"
#include "platform/tween/TweenProbe.h"
#include "platform/tween/TweenService.h"

using namespace ember;
using namespace ember::test;

namespace {

// World positions go through the parent's turn and scale and pick up rounding, so they get a
// tolerance; the local values in these tests are mostly compared exactly.
void ExpectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Measures the angle between the two instead of comparing components, because a quaternion and its
// negation stand for the same rotation.
void ExpectSameRotation(Quat actual, Quat expected) {
    EXPECT_LT(math::Angle(actual, expected), 0.01f);
}

// A child under a moved, turned and scaled parent, so world and local values differ.
struct TweenKinds : ::testing::Test {
    World world;
    GameObject* parent = nullptr;
    GameObject* item = nullptr;

    // The item starts at world (10, 0, -2): local (1, 0, 0) is doubled to (2, 0, 0), the quarter
    // turn about y makes it (0, 0, -2), and the parent's position is added. The MoveY and LookAt
    // cases depend on these numbers.
    void MakeItem() {
        parent = world.CreateObject("parent");
        parent->transform().localPosition = {10, 0, 0};
        parent->transform().localRotation = math::FromEuler({0, 90, 0});
        parent->transform().localScale = Vec3(2);
        item = world.CreateObject("item", &parent->transform());
        item->transform().localPosition = {1, 0, 0};
    }
};

// The start function returns the handle so that the loop can attach its own completion counter;
// check runs once the tween's time is over.
struct KindCase {
    std::string name;
    std::function<TweenHandle(TweenService&, GameObject&)> start;
    std::function<void(GameObject&)> check;
};

TEST_F(TweenKinds, EveryKindLandsOnItsEndValueAndCompletesOnce) {
    const Quat turn = math::FromEuler({20, 45, 0});
    const std::vector<KindCase> cases = {
        {"Move",
         [](TweenService& s, GameObject& o) {
             return s.Move(o, {3, 4, 5}, 0.5f);
         },
         [](GameObject& o) {
             ExpectNear(o.transform().position(), {3, 4, 5});
         }},
        {"LocalMove",
         [](TweenService& s, GameObject& o) {
             return s.LocalMove(o, {1, 2, 3}, 0.5f);
         },
         [](GameObject& o) { EXPECT_EQ(o.transform().localPosition, Vec3(1, 2, 3)); }},
        {"MoveY keeps world x and z", [](TweenService& s, GameObject& o) { return s.MoveY(o, 7, 0.5f); },
         [](GameObject& o) {
             ExpectNear(o.transform().position(), {10, 7, -2});
         }},
        {"LocalMoveZ keeps local x and y",
         [](TweenService& s, GameObject& o) { return s.LocalMoveZ(o, 4, 0.5f); },
         [](GameObject& o) { EXPECT_EQ(o.transform().localPosition, Vec3(1, 0, 4)); }},
        {"Jump",
         [](TweenService& s, GameObject& o) {
             return s.Jump(o, {2, 0, 2}, 3, 2, 0.5f);
         },
         [](GameObject& o) {
             ExpectNear(o.transform().position(), {2, 0, 2});
         }},
        {"LocalJump",
         [](TweenService& s, GameObject& o) {
             return s.LocalJump(o, {0, 1.5f, 0}, 1, 1, 0.5f);
         },
         [](GameObject& o) { EXPECT_EQ(o.transform().localPosition, Vec3(0, 1.5f, 0)); }},
        {"Rotate to Euler angles",
         [](TweenService& s, GameObject& o) { return s.Rotate(o, Vec3(0, 30, 0), 0.5f); },
         [](GameObject& o) {
             ExpectSameRotation(o.transform().rotation(), math::FromEuler({0, 30, 0}));
         }},
        {"Rotate to a rotation", [turn](TweenService& s, GameObject& o) { return s.Rotate(o, turn, 0.5f); },
         [turn](GameObject& o) { ExpectSameRotation(o.transform().rotation(), turn); }},
        {"LocalRotate to Euler angles",
         [](TweenService& s, GameObject& o) { return s.LocalRotate(o, Vec3(30, 0, 0), 0.5f); },
         [](GameObject& o) {
             ExpectSameRotation(o.transform().localRotation, math::FromEuler({30, 0, 0}));
         }},
        {"LookAt",
         [](TweenService& s, GameObject& o) {
             // From the item at (10, 0, -2) to this point is (0, 0, 12), so the world forward must
             // end on +z whatever the parent's turn.
             return s.LookAt(o, {10, 0, 10}, 0.5f);
         },
         [](GameObject& o) { ExpectNear(o.transform().forward(), math::Normalized(Vec3(0, 0, 12))); }},
        {"Scale uniform", [](TweenService& s, GameObject& o) { return s.Scale(o, 3.0f, 0.5f); },
         [](GameObject& o) { EXPECT_EQ(o.transform().localScale, Vec3(3)); }},
        {"Scale per axis", [](TweenService& s, GameObject& o) { return s.Scale(o, Vec3(1, 2, 3), 0.5f); },
         [](GameObject& o) { EXPECT_EQ(o.transform().localScale, Vec3(1, 2, 3)); }},
        {"ScaleX keeps y and z", [](TweenService& s, GameObject& o) { return s.ScaleX(o, 1.5f, 0.5f); },
         [](GameObject& o) { EXPECT_EQ(o.transform().localScale, Vec3(1.5f, 1, 1)); }},
        {"PunchScale returns to the start",
         [](TweenService& s, GameObject& o) { return s.PunchScale(o, Vec3(0.2f), 0.5f, 10, 1); },
         [](GameObject& o) { EXPECT_EQ(o.transform().localScale, Vec3(1)); }},
        {"To a float (fill amount)",
         [](TweenService& s, GameObject& o) {
             // The probe is the tween's target as well as the object both lambdas reach through a
             // raw pointer, so it has to live as long as the tween may call them.
             auto* p = o.GetComponent<TweenProbe>();
             return s.To(
                 p, [p] { return p->fill; }, [p](float v) { p->fill = v; }, 0.7f, 0.5f);
         },
         [](GameObject& o) { EXPECT_EQ(o.GetComponent<TweenProbe>()->fill, 0.7f); }},
        {"To a colour",
         [](TweenService& s, GameObject& o) {
             auto* p = o.GetComponent<TweenProbe>();
             return s.To(
                 p, [p] { return p->color; }, [p](Rgba8 c) { p->color = c; }, Rgba8{200, 100, 7, 128}, 0.5f);
         },
         [](GameObject& o) {
             EXPECT_EQ(o.GetComponent<TweenProbe>()->color, (Rgba8{200, 100, 7, 128}));
         }},
    };
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new parent and item for each case: the keep-an-axis and punch cases expect untouched
        // starting values, which an earlier case would have changed.
        MakeItem();
        item->AddComponent<TweenProbe>();
        int completions = 0;
        TweenHandle h = c.start(world.tweens(), *item).OnComplete([&] { ++completions; });
        ASSERT_TRUE(h.IsActive());
        // 40 frames are about 0.67 s, past the 0.5 s of each tween, so the frames left over would
        // expose a second completion.
        world.RunFrames(40, 1.0 / 60);
        c.check(*item);
        EXPECT_EQ(completions, 1);
        EXPECT_FALSE(h.IsActive());
        world.Destroy(parent);
    }
}

TEST_F(TweenKinds, StartIsTakenAtCreationAndFirstStepWaitsForTheTweenPhase) {
    MakeItem();
    // A quarter of the way from 1 to 3 is 1.5. Had the start been read at the first step, the
    // value would be 100 - 97 * 0.25 = 75.75.
    TweenHandle h = world.tweens().LocalMove(*item, {3, 0, 0}, 1).SetEase(Ease::Linear);
    EXPECT_EQ(item->transform().localPosition, Vec3(1, 0, 0));  // nothing moves on creation
    item->transform().localPosition = {100, 0, 0};              // later changes are not the start
    world.Step(0.25);
    EXPECT_FLOAT_EQ(item->transform().localPosition.x, 1.5f);
    EXPECT_TRUE(h.IsActive());
}

// From 350 to 10 degrees the short way is 20 degrees up through zero, so a quarter of the time
// gives 355, read as -5, and half gives 0. The long way round would be at 265 after the first
// step.
TEST_F(TweenKinds, RotationTakesTheShortestWay) {
    MakeItem();
    item->transform().localRotation = math::FromEuler({0, 350, 0});
    world.tweens().LocalRotate(*item, Vec3(0, 10, 0), 1).SetEase(Ease::Linear);
    world.Step(0.25);
    EXPECT_NEAR(math::DeltaAngle(0, item->transform().localEulerAngles().y), -5.0f, 0.01f);
    world.Step(0.25);
    EXPECT_NEAR(math::DeltaAngle(0, item->transform().localEulerAngles().y), 0.0f, 0.01f);
}

TEST_F(TweenKinds, ComponentOrTransformTargetsMoveTheirObjectAndFileUnderIt) {
    MakeItem();
    auto* probe = item->AddComponent<TweenProbe>();
    // A transform tween given a component acts on the component's object and is filed there, so
    // asking by object or transform finds it and asking by the probe does not. A generic To on the
    // probe is filed under the probe itself.
    world.tweens().Scale(probe, 2.0f, 0.1f);
    EXPECT_TRUE(world.tweens().IsTweening(item));
    EXPECT_TRUE(world.tweens().IsTweening(item->transform()));
    EXPECT_FALSE(world.tweens().IsTweening(probe));
    world.RunFrames(10, 1.0 / 60);
    EXPECT_EQ(item->transform().localScale, Vec3(2));
}

}  // namespace
