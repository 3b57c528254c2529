#include <gtest/gtest.h>

#include "animals/CPIPlayerController.h"
#include "core/GameSceneFixture.h"
#include "platform/anim/Animator.h"
#include "platform/math/Math.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/SphereCollider.h"
#include "player/CharacterAnimations.h"
#include "player/PlayerController.h"

using namespace emberwood;

namespace {

// The promotional scene as it is recorded: the hunter walks up to the giant hog, is caught,
// thrown and gets up, and the giant walks off.
class PromoScene : public emberwood::test::GameSceneFixture {
  protected:
    void SetUp() override {
        GameSceneFixture::SetUp();
        const int promo = static_cast<int>(ember::Settings::Active().scenes.size()) - 1;
        ASSERT_EQ(ember::Settings::Active().scenes[promo], "scenes/promo.json");
        ASSERT_TRUE(world->LoadSceneNow(promo));
        Frames(1);
        script = world->FindObjectOfType<CPIPlayerController>();
        ASSERT_NE(script, nullptr);
    }
    ember::NavMeshAgent& Agent() const { return *script->animalWandering->agent; }
    ember::Animator& HunterAnimator() const {
        return *PlayerController::instance->gameObject().GetComponent<CharacterAnimations>()->animator;
    }
    ember::Vec3 Hunter() const { return PlayerController::instance->transform().position(); }
    // Frames until `done`, at most `seconds`; returns how many seconds that took.
    double Until(const std::function<bool()>& done, double seconds) {
        const double start = world->clock().time;
        for (int i = 0; i < seconds * 60 && !done(); ++i) Frames(1);
        EXPECT_TRUE(done());
        return world->clock().time - start;
    }

    CPIPlayerController* script = nullptr;
};

TEST_F(PromoScene, TheGiantChasesCatchesThrowsAndReleasesTheHunter) {
    ember::GameObject* range = script->range.Get();
    ember::GameObject* door = script->enterDoorRange.Get();
    ASSERT_TRUE(range && door);
    EXPECT_FALSE(range->activeSelf());
    EXPECT_TRUE(door->activeSelf());
    // Held still until the hunter comes near.
    const ember::Vec3 giantAt = script->animal->transform().position();
    Frames(120);
    EXPECT_LT(ember::math::Distance(script->animal->transform().position(), giantAt), 0.01f);
    EXPECT_FALSE(script->followPlayer);

    // Walking up into its reach starts the chase.
    Hold(0, 1);
    Until([&] { return script->followPlayer; }, 5);
    Release();
    EXPECT_FLOAT_EQ(Agent().params.speed, CPIPlayerController::kChaseSpeed);
    EXPECT_TRUE(script->animal->animator->IsInState("Run") || script->animal->animator->IsInTransition());

    // It runs the hunter down: the catch.
    Until([&] { return script->catches() == 1; }, 5);
    EXPECT_FALSE(script->followPlayer);
    EXPECT_FALSE(script->animalWandering->cpi);
    EXPECT_FALSE(door->activeSelf());
    EXPECT_TRUE(Agent().isStopped());
    EXPECT_TRUE(HunterAnimator().IsInState("Falling"));

    // Half a second later the giant moves on at walking pace.
    Frames(31);
    EXPECT_FALSE(Agent().isStopped());
    // Thrown through the air for two seconds, the hunter lands on the jump point and gets up.
    Frames(90);
    const ember::Vec3 landing = script->jumpPoint->transform().position();
    EXPECT_NEAR(Hunter().x, landing.x, 0.05f);
    EXPECT_NEAR(Hunter().z, landing.z, 0.05f);
    EXPECT_TRUE(HunterAnimator().IsInState("Getting Up") || HunterAnimator().IsInTransition());
    // Two seconds after the catch the giant has lost its catch volume; five seconds after it
    // the range and the way in are back.
    EXPECT_EQ(script->animal->gameObject().GetComponent<ember::SphereCollider>(), nullptr);
    EXPECT_FALSE(range->activeSelf());
    Frames(3 * 60);
    EXPECT_TRUE(range->activeSelf());
    EXPECT_TRUE(door->activeSelf());
    EXPECT_EQ(script->catches(), 1);
}

}  // namespace
