// The counter: selling raw meat for money boxes, the growing step, serving cooked meat, the
// cash-in and the stored count of waiting boxes.
#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "KitchenFixture.h"
#include "core/UIController.h"
#include "platform/ui/Text.h"

namespace emberwood::test {
namespace {

int Stored(ember::PersistentStore& store) {
    return store.GetInt("MoneyCountExchange", -1);
}

TEST_F(KitchenFixture, ExchangeTakesOnePiecePerStepAndPaysTwoBoxesEach) {
    LoadCamp();
    ExchangeBuilding& counter = Counter();
    Put(*Hunter().stacker, 3, 0);
    Frames(10);
    counter.StartExchanging();
    counter.StartExchanging();  // ignored while running
    const auto infos = Infos();
    EXPECT_EQ(std::count(infos.begin(), infos.end(), "Exchanging..."), 1);
    EXPECT_EQ(Back(), 3);
    Frames(1);  // the first step in the next frame
    EXPECT_EQ(Back(), 2);
    Frames(13);  // 0.2 s later the second
    EXPECT_EQ(Back(), 1);
    Frames(13);
    EXPECT_EQ(Back(), 0);
    EXPECT_EQ(Resources().ResourceCount(0), 0);
    Frames(30);
    EXPECT_EQ(counter.MoneyBoxCount(), 6);
    EXPECT_EQ(Stored(store()), 6);
    counter.StopExchanging();
}

TEST_F(KitchenFixture, StoppingTheExchangeStillPaysEveryPieceThatLeftTheHunter) {
    LoadCamp();
    Manager().exchangeBuildingManager.delayPerMoneyStack = 0.5f;
    Manager().resourcesManager.resourcesList[0].perResourcePrice = 4;
    Put(*Hunter().stacker, 1, 0);
    Counter().StartExchanging();
    Frames(2);
    Counter().StopExchanging();
    EXPECT_EQ(Counter().MoneyBoxCount(), 1);
    Seconds(2);
    EXPECT_EQ(Counter().MoneyBoxCount(), 4);
}

// Each exchange started from idle adds one more growth routine: the step then grows by
// boxCountPerExchange once per interval for every exchange started so far.
TEST_F(KitchenFixture, StepGrowsFasterAfterEachExchangeStarted) {
    LoadCamp();
    ExchangeBuilding& counter = Counter();
    Manager().exchangeBuildingManager.duplicationOfMaterialTransferInSeconds = 1;
    counter.StartExchanging();
    EXPECT_EQ(counter.perReceiveBoxCount, 1);
    Seconds(2.5);
    EXPECT_EQ(counter.perReceiveBoxCount, 3);
    counter.StopExchanging();
    Seconds(0.2);
    counter.StartExchanging();                 // 2.7 s: back to one; the first routine grows it at 3, 4, ...
    EXPECT_EQ(counter.perReceiveBoxCount, 1);  // and the second at 3.7, 4.7, ...
    double now = 0;
    const std::pair<double, int> expected[] = {{0.2, 1}, {0.5, 2}, {1.1, 3}, {1.5, 4}, {2.1, 5}};
    for (const auto& [at, step] : expected) {
        Seconds(at - now);
        now = at;
        EXPECT_EQ(counter.perReceiveBoxCount, step) << at << " s after the second start";
    }
    counter.StopExchanging();
}

TEST_F(KitchenFixture, CashInShowsTheAmountOnceAndStoresTheCountBoxByBox) {
    LoadCamp();
    ExchangeBuilding& counter = Counter();
    for (int i = 0; i < 5; ++i) counter.SpawnMoney();
    Frames(2);
    ASSERT_EQ(counter.MoneyBoxCount(), 5);
    ASSERT_EQ(Stored(store()), 5);
    std::vector<int> stored;
    counter.StartMoneyPickUp();
    EXPECT_EQ(UIController::instance->moneyText->text, "+5");
    UIController::instance->moneyText->SetText("");
    for (int i = 0; i < 90; ++i) {
        if (i == 3) counter.StartMoneyPickUp();  // ignored while the cash-in runs
        Frames(1);
        if (stored.empty() || Stored(store()) != stored.back()) stored.push_back(Stored(store()));
        // Boxes in the air still count as waiting: what is stored never loses one.
        EXPECT_EQ(Stored(store()) + store().GetInt("moneyCount", 0), 5) << "frame " << i;
    }
    // Down box by box as they land (two land in one frame with two per step), never up.
    EXPECT_EQ(stored.front(), 5);
    EXPECT_EQ(stored.back(), 0);
    EXPECT_TRUE(std::is_sorted(stored.rbegin(), stored.rend()));
    EXPECT_EQ(Resources().moneyCount, 5);
    EXPECT_EQ(store().GetInt("moneyCount", -1), 5);
    EXPECT_EQ(UIController::instance->moneyText->text, "");  // shown once only
    EXPECT_EQ(counter.MoneyBoxCount(), 0);
}

struct Restore {
    const char* name;
    int stored;  // -1: no key
    int boxes;
};

class CounterRestoreTest : public KitchenFixture, public ::testing::WithParamInterface<Restore> {};

TEST_P(CounterRestoreTest, MoneyStackComesBackAtStart) {
    if (GetParam().stored >= 0) store().SetInt("MoneyCountExchange", GetParam().stored);
    LoadCamp();
    Frames(2);
    EXPECT_EQ(Counter().MoneyBoxCount(), GetParam().boxes);
}

INSTANTIATE_TEST_SUITE_P(Cases, CounterRestoreTest,
                         ::testing::Values(Restore{"FreshStart", -1, 0}, Restore{"FourWaiting", 4, 4},
                                           Restore{"NegativeIsNothing", -3, 0}),
                         [](const ::testing::TestParamInfo<Restore>& info) { return info.param.name; });

TEST_F(KitchenFixture, CashInOfAnEmptyStackAtTutorialStepSevenCompletesItAndShowsTheUpgrades) {
    int completed = -1;
    TutorialProgress::Install([] { return std::optional<int>(7); },
                              [&completed](int step) { completed = step; });
    LoadCamp();
    Counter().StartMoneyPickUp();
    EXPECT_EQ(completed, 7);
}

TEST_F(KitchenFixture, ServingPutsEveryCookedPieceOnTheCounterAndStopsAtARawOne) {
    LoadCamp();
    Put(*Hunter().burgirStacker, 3, 1);
    Counter().PlaceCookedMeat();
    Frames(12);
    EXPECT_EQ(Counter().CounterMeatCount(), 3);
    EXPECT_EQ(Hands(), 0);
    EXPECT_EQ(Resources().ResourceCount(1), 0);

    Put(*Hunter().burgirStacker, 1, 0, false);  // a raw piece at the bottom blocks the rest
    Put(*Hunter().burgirStacker, 2, 1);
    Counter().PlaceCookedMeat();
    Frames(12);
    EXPECT_EQ(Counter().CounterMeatCount(), 3);
    EXPECT_EQ(Hands(), 3);
}

}  // namespace
}  // namespace emberwood::test
