/*
 * Tests the promotional catch scene: the bow's scale follows the damage upgrade level, and a catch
 * needs both the chase flag and a short distance. Each test changes the script's inputs directly,
 * runs a frame or two and reads the result.
 */
#include <gtest/gtest.h>

#include "animals/CPIPlayerController.h"
#include "core/GameManager.h"
#include "core/GameWorldFixture.h"
#include "platform/nav/NavMeshAgent.h"

using namespace emberwood;
using emberwood::test::GameWorldFixture;

namespace {

class PromoCatch : public GameWorldFixture {
  protected:
    void SetUp() override {
        GameWorldFixture::SetUp();
        MakeWorld({"promo_catch.json"});
        ASSERT_TRUE(world->LoadSceneNow(0));
    }
    CPIPlayerController& Script() { return *world->FindObjectOfType<CPIPlayerController>(); }
    ember::Vec3 Bow() { return Script().armatureOfBow->transform().localScale; }
};

TEST_F(PromoCatch, TheBowIsDrawnLargerForTheFirstTwoDamageLevels) {
    struct Case {
        int level;
        float scale;  // 0: as the scene data has it
    };
    // A copy of the untouched scale, the expected value wherever the script leaves the bow alone.
    const ember::Vec3 scene = Bow();
    for (const Case& c : {Case{-1, 0}, Case{0, 1.5f}, Case{1, 2}, Case{2, 0}}) {
        SCOPED_TRACE(c.level);
        // Put back for each case; otherwise level 2 would still show the 2 left by level 1.
        Script().armatureOfBow->transform().localScale = scene;
        GameManager::instance->upgradeStats[GameManager::kDamageUpgrade].upgradeIndex = c.level;
        Frames(1);
        EXPECT_EQ(Bow(), c.scale == 0 ? scene : ember::Vec3(c.scale));
    }
}

TEST_F(PromoCatch, ACatchNeedsTheChaseAndTheDistance) {
    // Within 3 m but not chasing: nothing happens.
    Frames(60);
    EXPECT_EQ(Script().catches(), 0);
    EXPECT_TRUE(Script().enterDoorRange->activeSelf());
    // Chasing but out of reach: nothing either.
    Script().animalWandering->agent->Warp({0, 0, 10});
    // Stopped so that the animal stays out of reach while the chase flag is on.
    Script().animalWandering->agent->SetStopped(true);
    Script().followPlayer = true;
    Frames(2);
    EXPECT_EQ(Script().catches(), 0);
    // Both: caught on the next frame.
    Script().animalWandering->agent->Warp({0, 0, 2.5f});
    Frames(2);
    // Two frames but one catch: catching ends the chase, so the second frame cannot count again.
    EXPECT_EQ(Script().catches(), 1);
    EXPECT_FALSE(Script().followPlayer);
    EXPECT_FALSE(Script().enterDoorRange->activeSelf());
}

}  // namespace
