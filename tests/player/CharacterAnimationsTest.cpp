#include <gtest/gtest.h>

#include "core/GameSceneFixture.h"
#include "platform/anim/Animator.h"
#include "platform/physics/CharacterController.h"
#include "player/CharacterAnimations.h"
#include "player/PlayerController.h"

using namespace emberwood;

namespace {

// The animation front of the hunter and of a helper hunter standing beside it on the island.
class CharacterAnimationSets : public emberwood::test::GameSceneFixture {
  protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        helperObject = world->CreateObject("Helper");
        helperAnim = helperObject->AddComponent<ember::Animator>();
        ASSERT_TRUE(helperAnim->SetController("hunter_armed"));
        helper = helperObject->AddComponent<CharacterAnimations>();
        helper->animator = helperAnim;
        helper->unarmed_animator = "hunter_unarmed";
        helper->bowed_animator = "hunter_armed";
        // The joystick's feed is switched off, so these tests set the speed themselves.
        PlayerController::instance->gameObject().GetComponent<ember::CharacterController>()->SetEnabled(
            false);
        Frames(1);
    }
    CharacterAnimations& Hunter() const {
        return *PlayerController::instance->gameObject().GetComponent<CharacterAnimations>();
    }
    ember::Animator& HunterAnim() const { return *Hunter().animator; }

    ember::GameObject* helperObject = nullptr;
    ember::Animator* helperAnim = nullptr;
    CharacterAnimations* helper = nullptr;
};

TEST_F(CharacterAnimationSets, OnlyTheHunterStartsWithEmptyHands) {
    EXPECT_EQ(HunterAnim().controllerName(), Hunter().unarmed_animator);
    EXPECT_EQ(helperAnim->controllerName(), "hunter_armed");
    // Every set the hunter switches between plays the same parameters.
    for (const std::string& set :
         {Hunter().unarmed_animator, Hunter().burgered_animator, Hunter().bowed_animator}) {
        SCOPED_TRACE(set);
        ASSERT_TRUE(HunterAnim().SetController(set));
        for (const char* parameter : {"speed", "IdleIndex", "WithStudents", "GoIdle"})
            EXPECT_TRUE(HunterAnim().HasParameter(parameter)) << parameter;
        for (int pose = 0; pose < CharacterAnimations::kIdlePoses; ++pose)
            EXPECT_TRUE(HunterAnim().HasState("Idle_" + std::to_string(pose)));
    }
    // The hunter's model has every part the sets animate (the bare helper here has none).
    for (const std::string& warning : Warnings())
        EXPECT_EQ(warning.find("PF_PlayerController"), std::string::npos) << warning;
}

TEST_F(CharacterAnimationSets, AnIdlePoseIsPickedOncePerStop) {
    // Each step feeds a speed; a marker left in "IdleIndex" shows whether the step picked a pose.
    struct Step {
        float speed;
        bool again;
        bool picks;
    };
    const Step steps[] = {
        {1.2f, false, false},                        // walking
        {0.05f, false, true},                        // comes to rest: one pick
        {0.0f, false, false},                        // still at rest
        {0.1f, false, false},                        // exactly the threshold: neither walking nor resting
        {0.0f, true, true},                          // asked for a new pose
        {0.1f, false, false}, {0.5f, false, false},  // walks again
        {0.1f, false, false},                        // the threshold does not count as a stop
        {0.09f, false, true},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << "speed " << s.speed << (s.again ? " again" : ""));
        HunterAnim().SetFloat("IdleIndex", 9);
        Hunter().StartMoveAnim(s.speed, s.again);
        EXPECT_FLOAT_EQ(HunterAnim().GetFloat("speed"), s.speed);
        float pose = HunterAnim().GetFloat("IdleIndex");
        if (s.picks) {
            EXPECT_TRUE(pose >= 0 && pose <= 3 && pose == static_cast<int>(pose)) << pose;
        } else {
            EXPECT_EQ(pose, 9);
        }
    }
}

TEST_F(CharacterAnimationSets, AHelperAtRestLetsTheHunterStandApartNotItself) {
    HunterAnim().SetBool("WithStudents", true);
    helperAnim->SetBool("WithStudents", true);
    Frames(30);
    EXPECT_EQ(HunterAnim().CurrentStateName(), "Cheer");
    helper->StartMoveAnim(1.0f, false);  // walking clears nothing
    EXPECT_TRUE(HunterAnim().GetBool("WithStudents"));
    helper->StartMoveAnim(0.0f, false);
    EXPECT_FALSE(HunterAnim().GetBool("WithStudents"));
    EXPECT_TRUE(helperAnim->GetBool("WithStudents"));
    Frames(30);
    EXPECT_EQ(HunterAnim().CurrentStateName().rfind("Idle_", 0), 0u) << HunterAnim().CurrentStateName();
}

TEST_F(CharacterAnimationSets, GoIdleDropsAShotBackToWalkingOrStanding) {
    ASSERT_TRUE(HunterAnim().SetController(Hunter().bowed_animator));
    struct Case {
        float speed;
        const char* shot;
        const char* after;
    };
    for (const Case& c :
         {Case{1.2f, "Shoot", "Run"}, Case{0.5f, "Shoot", "Walk"}, Case{0, "ShootStanding", "Idle_0"}}) {
        SCOPED_TRACE(c.after);
        HunterAnim().SetFloat("IdleIndex", 0);
        HunterAnim().SetFloat("speed", c.speed);
        Frames(30);
        HunterAnim().SetTrigger(c.shot);
        Frames(6);
        EXPECT_EQ(HunterAnim().CurrentStateName().rfind("Shoot", 0), 0u) << HunterAnim().CurrentStateName();
        Hunter().GoIdle();
        Frames(20);
        EXPECT_EQ(HunterAnim().CurrentStateName(), c.after);
    }
    // Fired while no shot plays it is used up at once, so it cannot cut a later shot short.
    Hunter().GoIdle();
    Frames(20);
    HunterAnim().SetTrigger("ShootStanding");
    Frames(6);
    EXPECT_EQ(HunterAnim().CurrentStateName(), "ShootStanding");
}

}  // namespace
