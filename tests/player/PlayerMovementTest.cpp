#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/GameManager.h"
#include "core/GameSceneFixture.h"
#include "platform/anim/Animator.h"
#include "platform/camera/MainCamera.h"
#include "platform/physics/CharacterController.h"
#include "player/CharacterAnimations.h"
#include "player/PlayerController.h"
#include "player/PlayerMovement.h"

using namespace emberwood;
using ember::Vec3;

namespace {

// The hunter on the home island of the game scene, steered by a thumb on the HUD's joystick.
class HunterWalk : public emberwood::test::GameSceneFixture {
  protected:
    ember::GameObject& Hunter() const { return PlayerController::instance->gameObject(); }
    PlayerMovement& Movement() const { return *Hunter().GetComponent<PlayerMovement>(); }
    ember::Animator& Anim() const { return *Hunter().GetComponent<ember::Animator>(); }
    ember::CharacterController& Mover() const { return *Hunter().GetComponent<ember::CharacterController>(); }
    Vec3 Position() const { return Hunter().transform().position(); }
    ember::Quat Rotation() const { return Hunter().transform().rotation(); }
    float Speed() const { return GameManager::instance->movementManager.playerMoveSpeed; }
    ember::AudioSource& WalkingSound() const {
        for (auto& sound : GameManager::instance->audioManager.sounds)
            if (sound.name == "PlayerWalking") return *sound.source;
        ADD_FAILURE() << "no PlayerWalking sound";
        return *GameManager::instance->audioManager.sounds[0].source;
    }
    // Puts the hunter somewhere with the mover off, as a forced move does.
    void Place(Vec3 position) {
        Mover().SetEnabled(false);
        Hunter().transform().SetPosition(position);
        Hunter().transform().SetRotation(ember::Quat(1, 0, 0, 0));
        Mover().SetEnabled(true);
    }
};

float Yaw(ember::Quat q) {
    Vec3 f = q * Vec3(0, 0, 1);
    return std::atan2(f.x, f.z) * ember::math::kRad2Deg;
}

TEST_F(HunterWalk, TheStickWalksRelativeToTheCameraWithTheLengthOfTheInput) {
    // The camera looks down at the island along +z: up walks away from it, and because the
    // camera is pitched, slower than sideways.
    Vec3 f = ember::MainCamera::forward(), r = ember::MainCamera::right();
    ASSERT_GT(f.z, 0.5f);
    ASSERT_LT(f.y, -0.5f);
    struct Case {
        const char* name;
        float h, v;
    };
    for (const Case& c : {Case{"up", 0, 1}, Case{"right", 1, 0}, Case{"down-left", -0.6f, -0.8f}}) {
        SCOPED_TRACE(c.name);
        Place(Vec3(0));
        Frames(10);  // settle on the ground
        Vec3 start = Position();
        Walk(c.h, c.v, 60);
        Vec3 expected = Vec3(f.x * c.v + r.x * c.h, 0, f.z * c.v + r.z * c.h) * Speed();  // over 1 s
        Vec3 moved = Position() - start;
        EXPECT_NEAR(moved.x, expected.x, 0.03f);
        EXPECT_NEAR(moved.z, expected.z, 0.03f);
        EXPECT_NEAR(moved.y, 0, 0.01f) << "kept on the ground";
        EXPECT_TRUE(Movement().moving);
        // Turned to face where it walks.
        Vec3 facing = Hunter().transform().forward();
        EXPECT_GT(glm::dot(facing, ember::math::Normalized(expected)), 0.9995f);
        Release();
        Frames(1);
    }
    EXPECT_GT(f.z * Speed(), 0);
    EXPECT_LT(std::hypot(f.x, f.z), 0.99f) << "up is slower than sideways";
}

TEST_F(HunterWalk, StopsAtTheShoreAndTurnsOnTheSpot) {
    Walk(0, 1, 8 * 60);  // far more than the way to the water
    Vec3 atEdge = Position();
    // The box ahead must overlap ground: the hunter stops within its reach of the shore's end.
    EXPECT_GT(atEdge.z, 14.3f);
    EXPECT_LT(atEdge.z, 15.0f);
    EXPECT_NEAR(atEdge.y, -0.12f, 0.03f) << "stepped down onto the shore and stays on it";
    EXPECT_NEAR(atEdge.x, 0, 0.01f);
    Frames(30);
    EXPECT_EQ(Position(), atEdge);
    EXPECT_FALSE(Movement().moving);
    EXPECT_FLOAT_EQ(Movement().animSpeed, 1.0f);
    EXPECT_TRUE(Movement().grounded());
    EXPECT_FLOAT_EQ(Anim().GetFloat("speed"), 1.0f) << "at the edge the animation keeps its last speed";

    // Along the shore: the first frame turns without a step, then it walks on along the edge.
    float yaw = Yaw(Rotation());
    Walk(1, 0, 1);
    EXPECT_EQ(Position(), atEdge);
    EXPECT_GT(Yaw(Rotation()), yaw + 5);
    Frames(59);
    EXPECT_GT(Position().x, atEdge.x + 4);
    EXPECT_NEAR(Position().z, atEdge.z, 0.1f);
    EXPECT_NEAR(Yaw(Rotation()), 90, 0.5f);
    EXPECT_GT(Anim().GetFloat("speed"), 0.9f);
    // Facing the water again it stops again, and stays on the shore.
    Walk(0, 1, 120);
    EXPECT_FALSE(Movement().moving);
    EXPECT_LT(Position().z, 15.0f);
    EXPECT_NEAR(Yaw(Rotation()), 0, 0.5f);
}

TEST_F(HunterWalk, AnimSpeedIsTheSumOfBothDeflections) {
    struct Case {
        float h, v;
        bool snap;
        float animSpeed;
    };
    for (const Case& c : {Case{0.6f, 0.8f, false, 1.4f}, Case{-1, 0, false, 1.0f},
                          Case{0.3f, -0.4f, false, 0.7f}, Case{0.6f, 0.8f, true, 2.0f}}) {
        SCOPED_TRACE(testing::Message() << c.h << ", " << c.v << (c.snap ? " snapped" : ""));
        Stick().snapX = Stick().snapY = c.snap;
        Walk(c.h, c.v, 2);
        EXPECT_NEAR(Movement().animSpeed, c.animSpeed, 1e-4f);
        EXPECT_NEAR(Anim().GetFloat("speed"), c.animSpeed, 1e-4f);
        EXPECT_TRUE(Movement().moving);
        Release();
        Frames(1);
        Place(Vec3(0));
    }
}

TEST_F(HunterWalk, LettingGoChoosesOneIdlePoseAndNoMore) {
    Walk(0.6f, 0.8f, 40);
    ASSERT_EQ(Anim().CurrentStateName(), "Run");
    Release();
    Frames(1);
    ember::Quat turned = Rotation();
    Vec3 stopped = Position();
    EXPECT_EQ(Movement().animSpeed, 0);
    EXPECT_FALSE(Movement().moving);
    EXPECT_EQ(Anim().GetFloat("speed"), 0);
    float pose = Anim().GetFloat("IdleIndex");
    EXPECT_TRUE(pose == 0 || pose == 1 || pose == 2 || pose == 3) << pose;
    Frames(30);
    EXPECT_EQ(Anim().CurrentStateName(), "Idle_" + std::to_string(static_cast<int>(pose)));
    // A marker in the parameter shows whether anything picks again while the hunter stands.
    Anim().SetFloat("IdleIndex", 9);
    WalkingSound().Stop();
    Frames(120);
    EXPECT_EQ(Anim().GetFloat("IdleIndex"), 9);
    EXPECT_EQ(Rotation(), turned);
    EXPECT_NEAR(ember::math::Distance(Position(), stopped), 0, 1e-4f);
    EXPECT_TRUE(WalkingSound().isPlaying()) << "the walking sound is asked for at rest too";
    // The next stop picks a pose again.
    Walk(0, 1, 10);
    Release();
    Frames(1);
    EXPECT_LT(Anim().GetFloat("IdleIndex"), 4);
}

TEST_F(HunterWalk, WithTheMoverOffNothingMovesTurnsOrFalls) {
    Place(Vec3(2, 3, 2));  // in the air
    Mover().SetEnabled(false);
    Vec3 fall = Movement().fallVelocity();
    WalkingSound().Stop();
    Walk(1, 0, 60);
    EXPECT_EQ(Position(), Vec3(2, 3, 2));
    EXPECT_EQ(Rotation(), ember::Quat(1, 0, 0, 0));
    EXPECT_EQ(Movement().fallVelocity(), fall);
    EXPECT_FALSE(WalkingSound().isPlaying());
    EXPECT_EQ(Movement().animSpeed, 0) << "not even the input is read";

    // Switched back on it falls with constant acceleration, lands, and walks.
    Release();
    Mover().SetEnabled(true);
    const float dt = 1.0f / 60, g = Movement().gravity;
    float before = Movement().fallVelocity().y;
    Frames(1);
    EXPECT_FALSE(Movement().grounded());
    EXPECT_NEAR(Movement().fallVelocity().y, before + g * dt, 1e-5f);
    Frames(60);
    EXPECT_NEAR(Position().y, 0, 0.02f);
    EXPECT_TRUE(Movement().grounded());
    EXPECT_NEAR(Movement().fallVelocity().y, -1 + g * dt, 1e-5f) << "landing snaps the fall to -1";
    Walk(1, 0, 30);
    EXPECT_GT(Position().x, 3);
}

}  // namespace
