/*
 * Checks the rules for a tween's life: when it starts, finishes, is killed or loses its target,
 * and which callbacks run on the way. The tests start tweens on two plain objects, step the world,
 * and compare the transforms and a shared list of names that the completion callbacks append to.
 * Creating a tween changes no value; work happens in a later step or inside a completing kill, so
 * the order of creation, step and check matters in each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene/World.h"
#include "platform/tween/TweenProbe.h"
#include "platform/tween/TweenService.h"

using namespace ember;
using namespace ember::test;

namespace {

// Members are initialised in the order they are declared, so world has to stay first: the service
// reference and both objects are taken from it.
struct TweenRules : ::testing::Test {
    World world;
    TweenService& tweens = world.tweens();
    GameObject* a = world.CreateObject("a");
    GameObject* b = world.CreateObject("b");
    std::vector<std::string> calls;

    // The closure keeps its own copy of the text but reaches the list through the fixture, so the
    // order of entries in calls is the order in which callbacks ran.
    std::function<void()> Note(std::string what) {
        return [this, what] { calls.push_back(what); };
    }
};

using Calls = std::vector<std::string>;

TEST_F(TweenRules, ZeroDurationCompletesInTheNextTweenPhase) {
    tweens.ScaleX(a, 1.2f, 0).OnComplete(Note("done"));
    EXPECT_EQ(a->transform().localScale.x, 1.0f);
    EXPECT_TRUE(tweens.IsTweening(a));
    world.Step(1.0 / 60);
    EXPECT_EQ(a->transform().localScale.x, 1.2f);
    EXPECT_EQ(calls, Calls{"done"});
    EXPECT_FALSE(tweens.IsTweening(a));
    // Also when game time stands still.
    world.clock().timeScale = 0;
    // With a time scale of 0 the step adds no game time, yet a tween of zero length has none to
    // wait for and must still finish.
    tweens.Move(a, {1, 2, 3}, 0).OnComplete(Note("still"));
    world.Step(1.0 / 60);
    EXPECT_EQ(a->transform().position(), Vec3(1, 2, 3));
    EXPECT_EQ(calls, (Calls{"done", "still"}));
}

TEST_F(TweenRules, KillByTargetCallsNothingAndLeavesTheValueWhereItWas) {
    tweens.LocalMoveX(a, 10, 1).SetEase(Ease::Linear).OnComplete(Note("a1"));
    tweens.Scale(a, 5.0f, 1).OnComplete(Note("a2"));
    tweens.LocalMoveX(b, 10, 1).OnComplete(Note("b"));
    // A quarter of the linear way from 0 to 10 leaves a at 2.5, and the kill must keep it there.
    // The 90 frames that follow last 1.5 s, enough for b to finish and for a surviving tween of a
    // to show.
    world.Step(0.25);
    EXPECT_EQ(tweens.Kill(a), 2);
    world.RunFrames(90, 1.0 / 60);
    EXPECT_FLOAT_EQ(a->transform().localPosition.x, 2.5f);
    EXPECT_EQ(calls, Calls{"b"});
    EXPECT_FALSE(tweens.IsTweening(a));
    EXPECT_EQ(tweens.Count(), 0u);
}

TEST_F(TweenRules, KillWithCompleteAppliesEndValuesAndRunsCallbacksInStartOrder) {
    tweens.LocalMoveX(a, 10, 1).OnComplete(Note("first"));
    tweens.Scale(a, 5.0f, 1).OnComplete(Note("second"));
    world.Step(0.25);
    // No step follows before the checks: the end values and both callbacks happen inside the kill
    // itself.
    tweens.Kill(a, true);
    EXPECT_EQ(a->transform().localPosition.x, 10.0f);
    EXPECT_EQ(a->transform().localScale, Vec3(5));
    EXPECT_EQ(calls, (Calls{"first", "second"}));
    // Through a handle too; a second kill of the same handle does nothing.
    TweenHandle h = tweens.LocalMoveY(b, 3, 1).OnComplete(Note("handle"));
    h.Kill(true);
    h.Kill(true);
    EXPECT_EQ(b->transform().localPosition.y, 3.0f);
    EXPECT_EQ(calls, (Calls{"first", "second", "handle"}));
}

TEST_F(TweenRules, IsTweeningIsPerTargetAndCountsDelayedTweens) {
    auto* probe = a->AddComponent<TweenProbe>();
    tweens.To(
        probe, [probe] { return probe->fill; }, [probe](float v) { probe->fill = v; }, 1.0f, 0.5f);
    EXPECT_TRUE(tweens.IsTweening(probe));
    EXPECT_FALSE(tweens.IsTweening(a));  // the image is the key, not its object
    tweens.Move(b, {1, 0, 0}, 0.1f).SetDelay(0.5f);
    // 20 frames are 0.33 s, inside the 0.5 s delay. After 40 frames, 0.67 s have passed, which
    // covers the delay plus 0.1 s of movement and also the probe's 0.5 s.
    world.RunFrames(20, 1.0 / 60);
    EXPECT_TRUE(tweens.IsTweening(b));
    EXPECT_EQ(b->transform().position(), Vec3(0));  // still waiting out the delay
    world.RunFrames(20, 1.0 / 60);
    EXPECT_FALSE(tweens.IsTweening(b));
    EXPECT_FALSE(tweens.IsTweening(probe));
    EXPECT_EQ(b->transform().position(), Vec3(1, 0, 0));
    EXPECT_FALSE(tweens.IsTweening(nullptr));
    EXPECT_FALSE(IsTweening(a));  // the free helper, on the current world
}

TEST_F(TweenRules, DestroyedTargetEndsSilently) {
    auto* probe = b->AddComponent<TweenProbe>();
    TweenHandle move = tweens.Move(a, {5, 0, 0}, 1).OnComplete(Note("a"));
    tweens
        .To(
            probe, [probe] { return probe->fill; },
            [probe](float v) {
                probe->fill = v;
                ++probe->writes;
            },
            1.0f, 1)
        .OnComplete(Note("probe"));
    world.Step(0.25);
    ASSERT_EQ(probe->writes, 1);
    // Keeps a reference to hand to Move after the object is destroyed.
    Ref<GameObject> gone = a;
    world.Destroy(a);
    // The setter holds a raw pointer to the probe, so the service must drop this tween without
    // calling it again.
    world.Destroy(probe);  // the component alone; its object lives on
    world.RunFrames(90, 1.0 / 60);
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(move.IsActive());
    EXPECT_EQ(tweens.Count(), 0u);
    // Tweens asked for on a target that is gone never start.
    TweenHandle late = tweens.Move(gone, {1, 1, 1}, 0).OnComplete(Note("late"));
    EXPECT_FALSE(late.IsActive());
    world.Step(1.0 / 60);
    EXPECT_TRUE(calls.empty());
}

TEST_F(TweenRules, CallbackMayStartAndKillTweensDuringTheTweenPhase) {
    // The bulge of a stack: jump the x scale to 1.2 at once, then ease it back to 1.
    tweens.ScaleX(a, 1.2f, 0).OnComplete([this] {
        tweens.ScaleX(a, 1.0f, 0.2f).SetEase(Ease::OutSine).OnComplete(Note("back"));
        tweens.Kill(b);  // b's tween comes later in this phase; it must not run or call back
    });
    tweens.Move(b, {9, 9, 9}, 0).OnComplete(Note("b"));
    world.Step(0.1);
    EXPECT_EQ(a->transform().localScale.x, 1.2f);  // the new tween waits for the next phase
    EXPECT_TRUE(tweens.IsTweening(a));
    EXPECT_EQ(b->transform().position(), Vec3(0));
    world.Step(0.1);
    // Half of the 0.2 s has passed, and OutSine at one half is sin(pi/4), about 0.707, so the
    // scale is 1.2 - 0.2 * 0.707, about 1.059.
    EXPECT_NEAR(a->transform().localScale.x, 1.2f - 0.2f * std::sin(math::kPi / 4), 1e-5f);
    world.Step(0.1);
    EXPECT_EQ(a->transform().localScale.x, 1.0f);
    EXPECT_EQ(calls, Calls{"back"});
}

TEST_F(TweenRules, CallbackKillingItsOwnTargetAndEverythingIsSafe) {
    tweens.Move(a, {1, 0, 0}, 0).OnComplete([this] {
        // This tween is already completing, so a completing kill of its target must not run the
        // callback again, or it would call itself without end. KillAll then takes b before its
        // turn, and the tween started last survives because it comes after both kills.
        tweens.Kill(a, true);
        tweens.KillAll();
        tweens.Move(a, {2, 0, 0}, 0).OnComplete(Note("again"));
    });
    tweens.Move(b, {1, 0, 0}, 0).OnComplete(Note("b"));
    world.Step(1.0 / 60);
    EXPECT_TRUE(calls.empty());
    world.Step(1.0 / 60);
    EXPECT_EQ(calls, Calls{"again"});
    EXPECT_EQ(a->transform().position(), Vec3(2, 0, 0));
}

TEST_F(TweenRules, RealtimeTweensIgnoreTheTimeScale) {
    world.clock().timeScale = 0;
    tweens.LocalMoveX(a, 1, 0.5f).SetRealtime();
    tweens.LocalMoveX(b, 1, 0.5f);
    world.RunFrames(40, 1.0 / 60);
    EXPECT_EQ(a->transform().localPosition.x, 1.0f);
    EXPECT_EQ(b->transform().localPosition.x, 0.0f);
    world.clock().timeScale = 2;
    // At double speed 16 frames give about 0.53 s of game time, enough for the 0.5 s tween; at
    // normal speed they would give just 0.27 s.
    world.RunFrames(16, 1.0 / 60);
    EXPECT_EQ(b->transform().localPosition.x, 1.0f);
}

TEST_F(TweenRules, StaleHandleTouchesNothingEvenWhenItsSlotIsReused) {
    TweenHandle old = tweens.LocalMoveX(a, 1, 0);
    world.Step(1.0 / 60);
    ASSERT_FALSE(old.IsActive());
    TweenHandle fresh = tweens.LocalMoveX(b, 1, 0.5f).SetEase(Ease::Linear);  // likely the same slot
    // Each call in this chain would show on the fresh tween if it got through: the delay would
    // hold it at 0, the kill would end it, and the callback would be noted when it finishes.
    old.SetDelay(10).SetRealtime().OnComplete(Note("old")).Kill();
    EXPECT_TRUE(fresh.IsActive());
    world.Step(0.25);
    EXPECT_FLOAT_EQ(b->transform().localPosition.x, 0.5f);
    TweenHandle none;
    // A default handle refers to no tween, and chained calls on it must do nothing as well.
    none.SetEase(Ease::OutBounce).Kill(true);
    EXPECT_FALSE(none);
    world.RunFrames(30, 1.0 / 60);
    EXPECT_TRUE(calls.empty());
}

}  // namespace
