/*
 * Checks how the camera brain picks one virtual camera, moves the view to it and adds noise. Each
 * test places cameras with priorities, runs world frames and reads the result from the brain's
 * transform or pose, or from the static MainCamera directions. The choice is made during a frame,
 * so a changed priority shows only after the next RunFrames. Blend length comes from the
 * process-wide settings, which the fixture sets to half a second and puts back afterwards.
 */
#include <gtest/gtest.h>

#include "platform/camera/CameraBrain.h"
#include "platform/camera/MainCamera.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/scene/World.h"
#include "platform/sceneio/Settings.h"

using namespace ember;

namespace {

constexpr double kDt = 1.0 / 60.0;

struct CameraFixture : ::testing::Test {
    // Copied while the fixture is constructed, before SetUp changes the settings, so TearDown can
    // restore them for tests that run later in the same process.
    Settings saved = Settings::Active();
    World world;
    CameraBrain* brain = nullptr;

    void SetUp() override {
        Settings s = saved;
        s.cameraBlendSeconds = 0.5f;  // 30 frames
        Settings::SetActive(s);
        brain = world.CreateObject("Main Camera")->AddComponent<CameraBrain>();
    }
    void TearDown() override { Settings::SetActive(saved); }

    // Yaw is in degrees about y. The order of calls matters when priorities are equal, because the
    // camera made later counts as raised later.
    VirtualCamera* Camera(const char* name, Vec3 position, float yaw, int priority) {
        GameObject* o = world.CreateObject(name);
        o->transform().SetPosition(position);
        o->transform().SetRotation(math::FromEuler({0, yaw, 0}));
        auto* c = o->AddComponent<VirtualCamera>();
        c->SetPriority(priority);
        return c;
    }
    Vec3 Shown() const { return brain->transform().position(); }
};

using CameraBrainChoice = CameraFixture;
using CameraBrainNoise = CameraFixture;

TEST_F(CameraBrainChoice, RaisedCameraBecomesLiveAndTheBlendEasesInAndOut) {
    EXPECT_EQ(MainCamera::forward(), Vec3(0, 0, 1)) << "before any camera is shown";
    VirtualCamera* a = Camera("A", {0, 0, 0}, 0, 1);
    VirtualCamera* b = Camera("B", {10, 0, 0}, 90, 0);
    world.RunFrames(1, kDt);
    EXPECT_TRUE(brain->IsLive(*a));
    EXPECT_FALSE(brain->IsBlending()) << "the first camera shown is a cut";
    EXPECT_EQ(Shown(), Vec3(0, 0, 0));

    b->SetPriority(2);
    // The frame that notices the raise already counts as the first of the blend, so 7 more make 8.
    world.RunFrames(1, kDt);
    EXPECT_TRUE(brain->IsLive(*b));
    EXPECT_TRUE(brain->IsBlending());
    // Eased in: 8 of the blend's 30 frames cover less than 8/30 of the way.
    world.RunFrames(7, kDt);
    // Smooth easing: at t = 0.267 it gives about 0.175, so the view is near x = 1.75, where a
    // linear blend would be at 2.67.
    float t = 8.0f / 30.0f, eased = t * t * (3 - 2 * t);
    EXPECT_NEAR(Shown().x, 10 * eased, 1e-4f);
    world.RunFrames(7, kDt);  // 15 frames: half way, both in place and in turn
    EXPECT_NEAR(Shown().x, 5, 1e-4f);
    EXPECT_NEAR(math::ToEuler(brain->transform().rotation()).y, 45, 1e-2f);

    world.RunFrames(15, kDt);  // the blend's 0.5 s are over
    EXPECT_FALSE(brain->IsBlending());
    EXPECT_NEAR(Shown().x, 10, 1e-5f);
    // A yaw of 90 degrees turns forward from +z to +x and right from +x to -z.
    EXPECT_NEAR(glm::length(MainCamera::forward() - Vec3(1, 0, 0)), 0, 1e-5f);
    EXPECT_NEAR(glm::length(MainCamera::right() - Vec3(0, 0, -1)), 0, 1e-5f);
    EXPECT_NEAR(glm::length(brain->forward() - MainCamera::forward()), 0, 1e-6f);

    // The live camera is moved by the game; the brain follows it exactly.
    b->transform().SetPosition({12, 1, 0});
    world.RunFrames(1, kDt);
    EXPECT_EQ(Shown(), Vec3(12, 1, 0));
}

TEST_F(CameraBrainChoice, EqualPrioritiesGoToTheCameraRaisedLast) {
    VirtualCamera* a = Camera("A", {0, 0, 0}, 0, 1);
    VirtualCamera* b = Camera("B", {5, 0, 0}, 0, 1);
    world.RunFrames(1, kDt);
    EXPECT_TRUE(brain->IsLive(*b)) << "enabled after A";

    // Dropping to 0 and going back to 1 is a real raise, which puts A ahead of B at the same
    // priority.
    a->SetPriority(0);
    a->SetPriority(1);
    world.RunFrames(1, kDt);
    EXPECT_TRUE(brain->IsLive(*a)) << "raised again after B";

    // Setting the value it already has must not change the order, or code that sets a priority
    // every frame would keep taking the view.
    b->SetPriority(1);  // already 1: not a raise
    world.RunFrames(1, kDt);
    EXPECT_TRUE(brain->IsLive(*a));

    b->SetEnabled(false);
    b->SetEnabled(true);
    world.RunFrames(1, kDt);
    EXPECT_TRUE(brain->IsLive(*b)) << "enabling counts as raising";

    b->gameObject().SetActive(false);
    world.RunFrames(1, kDt);
    EXPECT_TRUE(brain->IsLive(*a)) << "a camera that is off cannot be live";
}

TEST_F(CameraBrainChoice, InterruptedBlendStartsFromWhatIsOnScreen) {
    VirtualCamera* a = Camera("A", {0, 0, 0}, 0, 1);
    VirtualCamera* b = Camera("B", {10, 0, 0}, 0, 0);
    VirtualCamera* c = Camera("C", {0, 0, 10}, 0, 0);
    world.RunFrames(1, kDt);
    b->SetPriority(2);
    // 15 of 30 frames: the view is halfway, at x = 5, where neither A nor B stands.
    world.RunFrames(15, kDt);
    Vec3 before = Shown();
    ASSERT_NEAR(before.x, 5, 1e-3f);
    c->SetPriority(3);
    world.RunFrames(1, kDt);
    EXPECT_TRUE(brain->IsLive(*c));
    // The first of 30 frames covers about 0.33 percent of the 11.2 units to C, roughly 0.036.
    // Starting again from B's position would be a jump of 5.
    EXPECT_LT(glm::length(Shown() - before), 0.05f) << "no jump when the target changes mid-blend";
    world.RunFrames(30, kDt);
    EXPECT_NEAR(glm::length(Shown() - Vec3(0, 0, 10)), 0, 1e-5f);

    // The live camera goes away: the brain blends to the best one left from where it was.
    Destroy(&c->gameObject());
    // B has priority 2 against A's 1, so it takes over. The first step covers about 0.046 of the
    // 14.1 units between them, just within the limit.
    world.RunFrames(1, kDt);
    EXPECT_TRUE(brain->IsLive(*b));
    EXPECT_LT(glm::length(Shown() - Vec3(0, 0, 10)), 0.05f);
    (void)a;
}

TEST_F(CameraBrainNoise, GainZeroAddsNothingAndAGainShakesWithinTheAmplitude) {
    VirtualCamera* a = Camera("A", {1, 2, 3}, 30, 1);
    a->noisePositionAmplitude = {0.5f, 0.5f, 0.5f};
    a->noiseRotationAmplitude = {4, 4, 4};
    // The reference pose for both loops, taken from the camera itself before any frame has run.
    const CameraPose still = a->Pose();
    for (int i = 0; i < 120; ++i) {
        world.RunFrames(1, kDt);
        ASSERT_EQ(brain->pose().position, still.position) << "frame " << i;
        ASSERT_EQ(brain->pose().rotation, still.rotation) << "frame " << i;
    }

    a->noiseAmplitudeGain = 2;
    float moved = 0, turned = 0;
    for (int i = 0; i < 120; ++i) {
        world.RunFrames(1, kDt);
        float d = glm::length(brain->pose().position - still.position);
        // Gain 2 times amplitude 0.5 allows 1 unit on each axis, so the farthest offset is the
        // corner of that cube, the square root of 3.
        ASSERT_LE(d, 2 * 0.5f * std::sqrt(3.0f) + 1e-4f);
        moved = std::max(moved, d);
        turned = std::max(turned, math::Angle(brain->pose().rotation, still.rotation));
    }
    // The bound above would also hold for no noise at all, so these check that the view really
    // moved and turned.
    EXPECT_GT(moved, 0.1f);
    EXPECT_GT(turned, 0.5f);
    EXPECT_EQ(a->transform().position(), still.position) << "noise shakes the view, not the camera object";

    a->noiseAmplitudeGain = 0;
    world.RunFrames(1, kDt);
    EXPECT_EQ(brain->pose().position, still.position);
    EXPECT_EQ(brain->pose().rotation, still.rotation);
}

}  // namespace
