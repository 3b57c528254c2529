/*
 * Checks the path a value takes between the start and end of a tween: the swing of a punch, the
 * arc of a jump, and the easing that turns elapsed time into progress. Most tests use a linear
 * ease or a known ease value, so that the position at a chosen moment can be worked out by hand.
 * Values midway are compared with a tolerance, while end values must be exact, since rounding left
 * over there would stay on the object.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/log/Log.h"
#include "platform/scene/World.h"
#include "platform/tween/TweenService.h"

using namespace ember;

namespace {

struct TweenShapes : ::testing::Test {
    World world;
    TweenService& tweens = world.tweens();
    GameObject* item = world.CreateObject("item");

    // One frame is capped at a third of a second, so longer spans take several.
    void Advance(double seconds) {
        // The small threshold stops rounding left by the subtractions from causing an extra,
        // almost empty step. Advance(0.5) makes two steps of 0.25.
        for (; seconds > 1e-9; seconds -= 0.25) world.Step(std::min(seconds, 0.25));
    }
};

TEST_F(TweenShapes, PunchSwingsBothWaysWithinStrengthAndEndsExactlyAtStart) {
    item->transform().localScale = {0.8f, 1.3f, 0.8f};
    const Vec3 start = item->transform().localScale;
    tweens.PunchScale(item, Vec3(0.2f, 0.4f, 0), 0.2f, 10, 1);
    float low = start.y, high = start.y;
    // 200 steps of a millisecond cover the whole 0.2 s, finely enough to catch the peaks of the
    // swing. On y, with strength 0.4 from 1.3, the high must lie between 1.6 and 1.7 and the low
    // below 1.1.
    for (int i = 0; i < 200; ++i) {
        world.Step(0.001);
        float y = item->transform().localScale.y;
        low = std::min(low, y);
        high = std::max(high, y);
        EXPECT_EQ(item->transform().localScale.z, start.z);  // no strength, no swing
    }
    EXPECT_EQ(item->transform().localScale, start);
    EXPECT_GT(high - start.y, 0.3f);
    EXPECT_LE(high - start.y, 0.4f + 1e-5f);
    EXPECT_LT(low - start.y, -0.2f);
    EXPECT_FALSE(tweens.IsTweening(item));
}

TEST_F(TweenShapes, PunchWithoutElasticityNeverGoesBelowStart) {
    // The last argument is the elasticity: 1 in the test above lets the swing pass below the
    // start, 0 keeps it on the punch's side. 70 frames run past the one second, so the return is
    // checked too.
    tweens.PunchScale(item, Vec3(0.5f), 1, 6, 0);
    for (int i = 0; i < 70; ++i) {
        world.Step(1.0 / 60);
        EXPECT_GE(item->transform().localScale.x, 1.0f);
    }
    EXPECT_EQ(item->transform().localScale, Vec3(1));
}

TEST_F(TweenShapes, JumpPeaksAtItsPowerAboveTheLineAndLandsBetweenHops) {
    // One hop from (0,0,0) to (4,2,0), power 3: at half time it is 3 above the line's middle.
    tweens.Jump(item, {4, 2, 0}, 3, 1, 1).SetEase(Ease::Linear);
    Advance(0.5);
    EXPECT_NEAR(item->transform().position().x, 2.0f, 1e-5f);
    EXPECT_NEAR(item->transform().position().y, 1.0f + 3.0f, 1e-5f);
    Advance(0.5);
    EXPECT_EQ(item->transform().position(), Vec3(4, 2, 0));

    // Two hops on the parent's axes: peaks at a quarter and three quarters, down at the middle.
    GameObject* parent = world.CreateObject("parent");
    // The parent's scale tells the spaces apart: a power of 1 on the parent's axes gives a local
    // height of 1, while the same power in world units would give 0.5.
    parent->transform().localScale = Vec3(2);
    item->transform().SetParent(&parent->transform(), false);
    // Clears what the first jump left behind, so that the second one starts at the parent's
    // origin.
    item->transform().localPosition = Vec3(0);
    tweens.LocalJump(item, {0, 0, 8}, 1, 2, 1).SetEase(Ease::Linear);
    std::vector<float> heights;
    for (int i = 0; i < 4; ++i) {
        world.Step(0.25);
        heights.push_back(item->transform().localPosition.y);
    }
    EXPECT_NEAR(heights[0], 1.0f, 1e-5f);
    EXPECT_NEAR(heights[1], 0.0f, 1e-5f);
    EXPECT_NEAR(heights[2], 1.0f, 1e-5f);
    EXPECT_EQ(heights[3], 0.0f);
    EXPECT_NEAR(item->transform().position().y, 0.0f, 1e-5f);
}

struct EaseCase {
    const char* name;
    Ease ease;
    float atHalf;
};

// Out-quad at one half is 1 - 0.5 * 0.5 = 0.75. Out-bounce is there in its second arc, 7.5625 *
// (0.5 - 1.5 / 2.75)^2 + 0.75 = 0.765625. Each ease is checked as a bare function and then through
// a tween over a distance of 2, which doubles the expected number.
TEST_F(TweenShapes, EasesAtHalfTimeAndDefaultIsOutQuad) {
    const EaseCase cases[] = {
        {"linear", Ease::Linear, 0.5f},
        {"out-sine", Ease::OutSine, 0.70710678f},
        {"out-quad", Ease::OutQuad, 0.75f},
        {"out-bounce", Ease::OutBounce, 0.765625f},
    };
    for (const EaseCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(EvaluateEase(c.ease, 0), 0.0f);
        EXPECT_EQ(EvaluateEase(c.ease, 1), 1.0f);
        EXPECT_NEAR(EvaluateEase(c.ease, 0.5f), c.atHalf, 1e-6f);
        item->transform().localPosition = Vec3(0);
        tweens.LocalMoveX(item, 2, 1).SetEase(c.ease);
        Advance(0.5);
        EXPECT_NEAR(item->transform().localPosition.x, 2 * c.atHalf, 1e-5f);
        // The tween is only half done; left running, it would write the same x as the next case's
        // tween.
        tweens.Kill(item);
    }
    item->transform().localPosition = Vec3(0);
    tweens.LocalMoveX(item, 2, 1);  // no ease chosen
    Advance(0.5);
    EXPECT_NEAR(item->transform().localPosition.x, 1.5f, 1e-5f);
}

TEST_F(TweenShapes, BounceStaysWithinRangeAndHitsOneAtEachLanding) {
    // These are the moments where one arc meets the next. For the first, 7.5625 * (1 / 2.75)^2 =
    // 1, because 7.5625 is 2.75 squared.
    for (float t : {1 / 2.75f, 2 / 2.75f, 2.5f / 2.75f})
        EXPECT_NEAR(EvaluateEase(Ease::OutBounce, t), 1.0f, 1e-5f);
    for (int i = 0; i <= 100; ++i) {
        float v = EvaluateEase(Ease::OutBounce, i / 100.0f);
        EXPECT_GE(v, 0.0f);
        EXPECT_LE(v, 1.0f + 1e-6f);
    }
}

TEST_F(TweenShapes, CurveEaseDrivesProgressAndStillLandsOnTheEnd) {
    // A curve that overshoots: 1.2 at half time, back to 1 at the end.
    AnimationCurve overshoot;
    overshoot.keys = {{0, 0}, {0.5f, 1.2f}, {1, 1}};
    // Progress is not clamped to 1: 1.2 of the distance 10 puts y at 12, beyond the end value,
    // before it comes back.
    tweens.LocalMoveY(item, 10, 1).SetEase(overshoot);
    Advance(0.5);
    EXPECT_NEAR(item->transform().localPosition.y, 12.0f, 1e-4f);
    Advance(0.5);
    EXPECT_EQ(item->transform().localPosition.y, 10.0f);

    // A curve without keys is refused with a warning and the tween keeps its ease.
    LogCapture log;
    item->transform().localPosition = Vec3(0);
    // Linear is set first so that keeping it can be told from falling back to the default: halfway
    // to 2 is 1 with linear but 1.5 with out-quad.
    tweens.LocalMoveY(item, 2, 1).SetEase(Ease::Linear).SetEase(AnimationCurve{});
    Advance(0.5);
    EXPECT_NEAR(item->transform().localPosition.y, 1.0f, 1e-5f);
    EXPECT_EQ(log.Lines().size(), 1u);
}

}  // namespace
