// The grill: drop-off counts and the full alert, the cooking cycle, the pick-up into the hands.
#include <gtest/gtest.h>

#include "KitchenFixture.h"
#include "platform/anim/Animator.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshRenderer.h"

namespace emberwood::test {
namespace {

struct DropOff {
    const char* name;
    int carried;
    int onGrill;
    int moved;
    bool alertSeen;
};

class CookingDropOffTest : public KitchenFixture, public ::testing::WithParamInterface<DropOff> {};

TEST_P(CookingDropOffTest, MovesUpToCapacityPerDropOffAndArmsTheAlert) {
    const DropOff& c = GetParam();
    LoadCamp();
    Manager().cookingTime = 1000;  // the grill takes nothing meanwhile
    Resources().maxCapacity = 100;
    Cooking& grill = Grill();
    ASSERT_EQ(grill.grillCapacity, 10);
    Put(*grill.rawMeatStacker, c.onGrill, 0, false);
    Put(*Hunter().stacker, c.carried, 0);
    ember::GameObject& alert = *grill.alertBox;
    grill.PlaceRawMeat();
    bool alertSeen = false;
    int alertFrames = 0;
    for (int i = 0; i < 180; ++i) {
        Frames(1);
        alertSeen |= alert.activeSelf();
        alertFrames += alert.activeSelf() ? 1 : 0;
    }
    EXPECT_EQ(grill.RawCount(), c.onGrill + c.moved);
    EXPECT_EQ(Back(), c.carried - c.moved);
    EXPECT_EQ(Resources().ResourceCount(0), c.carried - c.moved);
    EXPECT_EQ(alertSeen, c.alertSeen);
    if (c.alertSeen) {
        EXPECT_NEAR(alertFrames, 60, 2);  // one second
    }
    // The dropped pieces lose the collider they were picked up by.
    const auto& onGrill = grill.rawMeatStacker->collector->transform().Children();
    for (std::size_t i = c.onGrill; i < onGrill.size(); ++i)
        EXPECT_EQ(onGrill[i]->GetComponent<ember::BoxCollider>(), nullptr) << i;
}

INSTANTIATE_TEST_SUITE_P(Cases, CookingDropOffTest,
                         ::testing::Values(DropOff{"FiveOntoEmpty", 5, 0, 5, false},
                                           DropOff{"TwentyOntoThree", 20, 3, 10, true},
                                           DropOff{"OntoFullGrill", 4, 10, 0, true},
                                           DropOff{"NothingCarried", 0, 2, 0, false}),
                         [](const ::testing::TestParamInfo<DropOff>& info) { return info.param.name; });

TEST_F(KitchenFixture, DropOffMovesOnePieceEveryTwentiethOfASecond) {
    LoadCamp();
    Manager().cookingTime = 1000;
    Put(*Hunter().stacker, 5, 0);
    Grill().PlaceRawMeat();
    EXPECT_EQ(Grill().RawCount(), 1);  // the first goes at once
    Frames(3);                         // 0.05 s
    EXPECT_EQ(Grill().RawCount(), 2);
    Frames(12);
    EXPECT_EQ(Grill().RawCount(), 5);
}

TEST_F(KitchenFixture, ASinglePieceCooksOnSlotZeroAndReachesTheCookedStackWithItsBuns) {
    LoadCamp();
    Cooking& grill = Grill();
    Put(*grill.rawMeatStacker, 1, 0, false);
    ember::Ref<ember::GameObject> ref(
        &grill.rawMeatStacker->collector->transform().GetChild(0)->gameObject());
    // cookingTime 2, flip 0.5, browning 0.25: loaded at 1 s, on the cooked stack at 2 + 0.75 +
    // 1 = 3.75 s, buns 0.2 s later.
    Seconds(1.1);
    EXPECT_EQ(ref->transform().parent(), &grill.shidaStackers[0]->transform());
    EXPECT_EQ(grill.shidaStackers[1]->transform().childCount(), 0);
    EXPECT_EQ(grill.shidaStackers[2]->transform().childCount(), 0);
    Seconds(0.7);
    EXPECT_TRUE(ref->GetComponent<ember::Animator>()->enabled());
    const auto* mesh = ref->transform().GetChild(0)->gameObject().GetComponent<ember::MeshRenderer>();
    EXPECT_EQ(mesh->materials[0], grill.cookedMeatMain);
    EXPECT_EQ(mesh->materials[1], grill.cookedMeatSub);
    Seconds(1.8);  // 3.6 s
    EXPECT_EQ(grill.CookedCount(), 0);
    Seconds(0.25);  // 3.85 s
    EXPECT_EQ(grill.CookedCount(), 1);
    EXPECT_FALSE(ref->GetComponent<Resource>()->buns->activeSelf());
    Seconds(0.25);
    EXPECT_TRUE(ref->GetComponent<Resource>()->buns->activeSelf());
    EXPECT_FALSE(ref->GetComponent<ember::Animator>()->enabled());
    EXPECT_EQ(ref->GetComponent<Resource>()->resourceIndex, 0);  // cooked meat only once picked up
}

TEST_F(KitchenFixture, ABatchCooksAtMostThreeAndTheRestWaitsForTheNextCycle) {
    LoadCamp();
    Cooking& grill = Grill();
    Put(*grill.rawMeatStacker, 5, 0, false);
    Seconds(4);  // loading three takes 3 x 0.75 s after the first 1 s
    EXPECT_EQ(grill.CookingCount(), 3);
    EXPECT_EQ(grill.RawCount(), 2);
    EXPECT_TRUE(grill.smokeParticle->isEmitting());
    Seconds(8);  // 12 s: the first three are done, the other two are on the slots
    EXPECT_EQ(grill.CookedCount(), 3);
    EXPECT_EQ(grill.CookingCount(), 2);
    Seconds(10);
    EXPECT_EQ(grill.CookedCount(), 5);
    EXPECT_EQ(grill.RawCount(), 0);
    EXPECT_FALSE(grill.smokeParticle->isEmitting());
}

TEST_F(KitchenFixture, PickUpMovesCookedPiecesIntoTheHandsInStepsAndIgnoresASecondStart) {
    LoadCamp();
    Manager().cookingTime = 1000;
    Cooking& grill = Grill();
    Put(*grill.cookedMeatStacker, 5, 0, false);
    grill.StartMeatPickUp();  // two per step, 0.1 s apart
    grill.StartMeatPickUp();
    EXPECT_EQ(Hands(), 2);
    Frames(6);
    EXPECT_EQ(Hands(), 4);
    Frames(6);
    EXPECT_EQ(Hands(), 5);
    EXPECT_EQ(Resources().ResourceCount(1), 5);
    for (ember::GameObject* piece : Hunter().burgirStacker->collector->transform().Children())
        EXPECT_EQ(piece->GetComponent<Resource>()->resourceIndex, 1);
    // The routine has ended: a new start picks up what has cooked since.
    Frames(12);
    Put(*grill.cookedMeatStacker, 1, 0, false);
    grill.StartMeatPickUp();
    EXPECT_EQ(Hands(), 6);
}

}  // namespace
}  // namespace emberwood::test
