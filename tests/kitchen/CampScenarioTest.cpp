// The camp on the real game scene, played with the joystick: raw meat on the hunter's back goes
// over the grill, into the hands, onto the counter, to a customer, and comes back as money the
// hunter holds, stored as the HUD shows it.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "carrying/Resource.h"
#include "core/GameManager.h"
#include "core/GameSceneFixture.h"
#include "core/MaterialHudBox.h"
#include "kitchen/Cooking.h"
#include "kitchen/ExchangeBuilding.h"
#include "kitchen/OrderArea.h"
#include "player/PlayerController.h"

namespace emberwood::test {
namespace {

class CampScenarioTest : public GameSceneFixture {
  protected:
    ember::GameObject& Object(const std::string& path) {
        ember::GameObject* o = world->Find(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    ember::Vec3 Hunter() const { return PlayerController::instance->gameObject().transform().position(); }
    // Steers the stick straight at `path` until the hunter stands within 0.3 m of it.
    void WalkTo(const std::string& path, int limit = 600) {
        const ember::Vec3 target = Object(path).transform().position();
        for (int i = 0; i < limit; ++i) {
            ember::Vec3 d = target - Hunter();
            d.y = 0;
            const float distance = std::sqrt(d.x * d.x + d.z * d.z);
            if (distance < 0.3f) break;
            const float push = std::min(1.0f, std::max(0.35f, distance));
            Walk(d.x / distance * push, d.z / distance * push, 1);
        }
        Release();
        Frames(1);
        ember::Vec3 d = target - Hunter();
        EXPECT_LT(std::sqrt(d.x * d.x + d.z * d.z), 0.45f) << "did not reach " << path;
    }
    template <class Done>
    bool WaitFor(Done done, double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (done()) return true;
            Frames(1);
        }
        return done();
    }
    static int Count(const Stacker& pile) { return pile.collector->transform().childCount(); }
};

TEST_F(CampScenarioTest, MeatOnTheBackBecomesMoneyInTheHandThroughGrillCounterAndCustomer) {
    // A camp whose counter and grill were paid for on an earlier start.
    store().SetInt("CounterSiteconstructionHaveItems", 10);
    store().SetInt("GrillSiteconstructionHaveItems", 10);
    ASSERT_TRUE(world->LoadSceneNow(1));
    Frames(1);
    PlayerController& player = *PlayerController::instance;
    ResourcesManager& resources = GameManager::instance->resourcesManager;
    Cooking& grill = *Object("Camp/Grill").GetComponent<Cooking>();
    ExchangeBuilding& counter = *Object("Camp/Counter").GetComponent<ExchangeBuilding>();
    const OrderArea& queue = *Object("Camp/OrderArea").GetComponent<OrderArea>();

    // Three raw pieces on the hunter's back, as if just picked up.
    const auto it = world->prefabTemplates().find("PF_MeatPiece");
    ASSERT_NE(it, world->prefabTemplates().end());
    const auto* meat = static_cast<ember::GameObject*>(world->FindLive(it->second));
    for (int i = 0; i < 3; ++i)
        world->Instantiate(*meat)->GetComponent<Resource>()->GotToStacker(player.stacker.Get());
    ASSERT_TRUE(WaitFor([&] { return resources.ResourceCount(0) == 3; }, 2));

    WalkTo("Camp/Grill/DropOff");
    ASSERT_TRUE(WaitFor([&] { return Count(*player.stacker) == 0; }, 3));
    EXPECT_EQ(resources.ResourceCount(0), 0);
    ASSERT_TRUE(WaitFor([&] { return grill.CookedCount() == 3; }, 30))
        << "the grill cooked " << grill.CookedCount();

    WalkTo("Camp/Grill/PickUp");
    ASSERT_TRUE(WaitFor([&] { return Count(*player.burgirStacker) == 3; }, 3));
    EXPECT_EQ(resources.ResourceCount(1), 3);

    WalkTo("Camp/Counter/Serve");
    ASSERT_TRUE(WaitFor([&] { return Count(*player.burgirStacker) == 0; }, 3));
    EXPECT_EQ(resources.ResourceCount(1), 0);

    // The customer at the front takes its order and the counter is paid for it.
    ASSERT_TRUE(WaitFor([&] { return queue.customersServed >= 1; }, 30));
    const int bought = 3 - counter.CounterMeatCount();
    ASSERT_GE(bought, 1);
    ASSERT_TRUE(WaitFor([&] { return counter.MoneyBoxCount() == bought * 5; }, 10));

    WalkTo("Camp/Counter/Money");
    ASSERT_TRUE(
        WaitFor([&] { return counter.MoneyBoxCount() == 0 && resources.moneyCount == bought * 5; }, 10));
    Frames(30);
    EXPECT_EQ(resources.moneyCount, bought * 5);
    EXPECT_EQ(store().GetInt("moneyCount", -1), resources.moneyCount);
    EXPECT_EQ(store().GetInt("MoneyCountExchange", -1), 0);
    const InGamePanel& hud = *UIController::instance->inGamePanel;
    EXPECT_EQ(hud.money_MaterialHudBox->countTxt->text, std::to_string(resources.moneyCount));
}

}  // namespace
}  // namespace emberwood::test
