#include <gtest/gtest.h>

#include "camera/CameraController.h"
#include "camera/CameraLooker.h"
#include "camera/CameraRigController.h"
#include "camera/CameraShaker.h"
#include "core/GameSceneFixture.h"
#include "platform/camera/CameraBrain.h"
#include "platform/camera/MainCamera.h"
#include "platform/physics/CharacterController.h"
#include "platform/reflect/EventList.h"
#include "platform/render/MeshRenderer.h"
#include "player/PlayerController.h"

using namespace emberwood;
using ember::Vec3;

namespace {

// The camera rig of the game scene over the hunter on the home island.
class CameraRigViews : public emberwood::test::GameSceneFixture {
  protected:
    CameraRigController& Rig() const { return *CameraRigController::instance; }
    CameraController& Follower() const { return *Rig().cameraController; }
    ember::VirtualCamera& View(int index) const { return *Rig().mainCameraHelpersList.at(index).virtualCam; }
    ember::VirtualCamera& Spare() const { return *Rig().commonCameraHelper.virtualCam; }
    ember::VirtualCamera* Live() const { return ember::MainCamera::Brain()->liveCamera(); }
    ember::GameObject& Hunter() const { return PlayerController::instance->gameObject(); }
    // Moves the hunter at once, with its mover off so that it stays there.
    void Teleport(Vec3 position) {
        Hunter().GetComponent<ember::CharacterController>()->SetEnabled(false);
        Hunter().transform().SetPosition(position);
    }
    ember::GameObject* Point(const char* name, Vec3 position, Vec3 euler) {
        ember::GameObject* o = world->CreateObject(name);
        o->transform().SetPosition(position);
        o->transform().SetEulerAngles(euler);
        return o;
    }
};
using CameraRigShakes = CameraRigViews;

void ExpectNear(Vec3 a, Vec3 b, float tolerance = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

TEST_F(CameraRigViews, ThePlayViewIsLiveAndKeepsItsOffsetToTheHunter) {
    ASSERT_EQ(Rig().mainCameraHelpersList.size(), 3u);
    EXPECT_EQ(Follower().firstCameraHelperIndex, 0);
    EXPECT_EQ(View(0).priority(), 1);
    EXPECT_EQ(View(1).priority(), 0);
    EXPECT_EQ(View(2).priority(), 0);
    EXPECT_EQ(Spare().priority(), 0);
    EXPECT_EQ(Live(), &View(0));
    for (int i = 0; i < 3; ++i) {
        const CameraHelper& view = Rig().mainCameraHelpersList[i];
        EXPECT_EQ(view.cameraObject()->transform().parent(), &Rig().camsHolder->transform()) << i;
        ExpectNear(view.offset,
                   view.cameraObject()->transform().position() - view.target->transform().position());
    }
    EXPECT_EQ(Follower().targetCamera.Get(), &View(0).gameObject());
    ExpectNear(Follower().followOffset(), Rig().mainCameraHelpersList[0].offset);
}

TEST_F(CameraRigViews, TheLiveViewFollowsAtTheSmoothingRateAndSnapsPastOne) {
    ember::Transform& camera = View(0).transform();
    const Vec3 offset = Follower().followOffset();
    struct Case {
        float followSpeed;
        float share;  // of the gap closed in one frame of 1/60 s
    };
    for (const Case& c : {Case{6, 0.1f}, Case{30, 0.5f}, Case{90, 1.0f}}) {
        SCOPED_TRACE(c.followSpeed);
        Follower().followSpeed = c.followSpeed;
        Vec3 before = camera.position();
        Vec3 to = Hunter().transform().position() + Vec3(4, 0, 2);
        Vec3 goal = to + offset;
        Teleport(to);
        Frames(1);
        ExpectNear(camera.position(), before + (goal - before) * c.share, 1e-3f);
        Frames(120);
        ExpectNear(camera.position(), goal, 1e-3f);
    }
    // On one axis: the camera keeps only its x along the holder.
    Follower().onlyHorizontal = true;
    Teleport(Vec3(-3, 0, 5));
    Frames(1);
    EXPECT_EQ(camera.localPosition.y, 0);
    EXPECT_EQ(camera.localPosition.z, 0);
    EXPECT_NEAR(camera.localPosition.x, -3, 1e-3f);
    // Not following by code, it stays put.
    Follower().onlyHorizontal = false;
    Follower().followWithcode = false;
    Vec3 held = camera.position();
    Teleport(Vec3(6, 0, 6));
    Frames(30);
    EXPECT_EQ(camera.position(), held);
}

TEST_F(CameraRigViews, QueuedPointsOfInterestAreShownInOrderWithTheMainViewBetween) {
    ember::GameObject* well = Point("Well", Vec3(5, 8, 5), Vec3(30, 45, 0));
    ember::GameObject* dock = Point("Dock", Vec3(-6, 9, 3), Vec3(35, -60, 0));
    // Queued the way the scene data does it: through the rig's bound method.
    for (ember::GameObject* point : {well, dock})
        ASSERT_TRUE(
            ember::CallMethod(Rig(), "StartCameraTransitionToCommonCameraHelperRoutine", point->Id()));
    ASSERT_EQ(Rig().transitionSeconds, 2.5f);
    EXPECT_TRUE(Rig().IsCamTransitionInProgress());

    struct Sample {
        int frame;                 // after the calls, at 60 frames a second
        ember::GameObject* shown;  // the point the spare view shows, or null for the play view
    };
    int frame = 0;
    for (const Sample& s : {Sample{0, well}, Sample{145, well}, Sample{156, nullptr}, Sample{205, nullptr},
                            Sample{216, dock}, Sample{360, dock}, Sample{372, nullptr}}) {
        SCOPED_TRACE(testing::Message() << "frame " << s.frame);
        Frames(s.frame - frame);
        frame = s.frame;
        if (s.shown) {
            EXPECT_EQ(Spare().priority(), 1);
            EXPECT_EQ(View(0).priority(), 0);
            if (s.frame > 0) {
                EXPECT_EQ(Live(), &Spare());
            }
            ExpectNear(Spare().transform().position(), s.shown->transform().position());
            EXPECT_LT(ember::math::Angle(Spare().transform().rotation(), s.shown->transform().rotation()),
                      0.01f);
        } else {
            EXPECT_EQ(Spare().priority(), 0);
            EXPECT_EQ(View(0).priority(), 1);
            EXPECT_EQ(Live(), &View(0));
        }
    }
    EXPECT_TRUE(Rig().targetesList.empty());
    Frames(60);
    EXPECT_FALSE(Rig().IsCamTransitionInProgress());
    // A new point starts a new run.
    Rig().StartCameraTransitionToCommonCameraHelperRoutine(well);
    EXPECT_EQ(Spare().priority(), 1);
}

TEST_F(CameraRigViews, ChoosingAMainViewLeavesTheSpareViewAlone) {
    ember::GameObject* well = Point("Well", Vec3(5, 8, 5), Vec3(30, 45, 0));
    Rig().ChangeCameraToCommonTarget(well);
    Rig().ChangeCameraBetweenCameraHelpers(Rig().mainCameraHelpersList[1]);
    EXPECT_EQ(View(1).priority(), 1);
    EXPECT_EQ(View(0).priority(), 0);
    EXPECT_EQ(Spare().priority(), 1);
    Rig().RemoveCameraFromTarget(0);
    EXPECT_EQ(Spare().priority(), 1) << "given back on a later frame";
    Frames(2);
    EXPECT_EQ(Spare().priority(), 0);
    EXPECT_EQ(Live(), &View(1));
}

TEST_F(CameraRigViews, ALookerFacesTheActiveMainView) {
    ember::GameObject* sign = Point("Sign", Vec3(3, 1, 4), Vec3(0, 0, 0));
    auto* looker = sign->AddComponent<CameraLooker>();
    Frames(1);
    Vec3 toCamera = View(0).transform().position() - sign->transform().position();
    EXPECT_GT(glm::dot(sign->transform().forward(), ember::math::Normalized(toCamera)), 0.9999f);
    // It follows the choice of main view, not the spare view's visits.
    Rig().ChangeCameraBetweenCameraHelpers(Rig().mainCameraHelpersList[2]);
    Rig().ChangeCameraToCommonTarget(Point("Well", Vec3(-9, 8, 9), Vec3(30, 0, 0)));
    Frames(1);
    toCamera = View(2).transform().position() - sign->transform().position();
    EXPECT_GT(glm::dot(sign->transform().forward(), ember::math::Normalized(toCamera)), 0.9999f);
    looker->look = false;
    ember::Quat held = sign->transform().rotation();
    Rig().ChangeCameraBetweenCameraHelpers(Rig().mainCameraHelpersList[0]);
    Frames(1);
    EXPECT_EQ(sign->transform().rotation(), held);
}

TEST_F(CameraRigShakes, TheConstructionShakeRunsOneSecondAfterItsDelay) {
    ember::VirtualCamera& camera = Spare();
    Rig().StartShake(&camera, 1.5f, 0.12f);
    struct Sample {
        int frame;
        float gain;
    };
    int frame = 0;
    for (const Sample& s : {Sample{0, 0}, Sample{6, 0}, Sample{9, 1.5f}, Sample{66, 1.5f}, Sample{70, 0}}) {
        Frames(s.frame - frame);
        frame = s.frame;
        EXPECT_EQ(camera.noiseAmplitudeGain, s.gain) << "frame " << s.frame;
    }
    // Without a delay the noise starts in the same frame.
    Rig().StartShake(&camera, 0.7f, 0);
    EXPECT_EQ(camera.noiseAmplitudeGain, 0.7f);
    Frames(58);
    EXPECT_EQ(camera.noiseAmplitudeGain, 0.7f);
    Frames(3);
    EXPECT_EQ(camera.noiseAmplitudeGain, 0);
}

TEST_F(CameraRigShakes, AHitShakesThePlayViewForTheShakeTime) {
    auto& shaker = *Hunter().GetComponent<CameraShaker>();
    ember::VirtualCamera& camera = View(0);
    ASSERT_EQ(shaker.VirtualCamera_1.Get(), &camera);
    ASSERT_EQ(shaker.shakeTime, 0.15f);  // 9 frames
    // The animal that was hit runs the shake on its own scheduler.
    ember::GameObject* deer = world->CreateObject("Deer");
    auto* scheduler = deer->AddComponent<ember::MeshRenderer>();
    scheduler->StartRoutine(shaker.Shake());
    EXPECT_EQ(camera.noiseAmplitudeGain, shaker.ShakeAmplitude);
    Frames(7);
    EXPECT_EQ(camera.noiseAmplitudeGain, shaker.ShakeAmplitude);
    Frames(4);
    EXPECT_EQ(camera.noiseAmplitudeGain, 0);

    // Overlapping shakes end at the earliest scheduled reset: a second hit during a shake
    // ends with the first, and a third, started before the second's reset, ends at that one.
    scheduler->StartRoutine(shaker.Shake());
    Frames(5);
    scheduler->StartRoutine(shaker.Shake());
    Frames(6);  // past the first shake's end
    EXPECT_EQ(camera.noiseAmplitudeGain, 0);
    scheduler->StartRoutine(shaker.Shake());
    EXPECT_EQ(camera.noiseAmplitudeGain, shaker.ShakeAmplitude);
    Frames(5);  // past the second shake's end, not the third's
    EXPECT_EQ(camera.noiseAmplitudeGain, 0);
    Frames(10);

    // An animal destroyed mid-shake ends its routine, yet the shake still ends on time.
    scheduler->StartRoutine(shaker.Shake());
    Frames(2);
    ember::Destroy(deer);
    Frames(9);
    EXPECT_EQ(camera.noiseAmplitudeGain, 0);
    EXPECT_FALSE(shaker.IsShaking());
}

}  // namespace
