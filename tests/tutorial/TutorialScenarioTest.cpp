#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "TutorialScenarioFixture.h"
#include "analytics/ZarpoEventsManager.h"
#include "animals/Animal.h"
#include "carrying/Resource.h"
#include "core/GameManager.h"
#include "platform/report/RunSummary.h"
#include "player/Indicator.h"

using namespace emberwood;
using emberwood::test::TutorialScenarioFixture;

namespace {

class TutorialScenario : public TutorialScenarioFixture {
  protected:
    Indicator& Pointer() const { return *PlayerController::instance->tutorialIndicator; }
    int Money() const { return GameManager::instance->resourcesManager.moneyCount; }
    int LyingMeatCount() const { return static_cast<int>(LyingMeat().size()); }
    // The marker of the due step is out and the hunter's pointer shows the way to it.
    void ExpectMarked(int step, const std::string& point) {
        SCOPED_TRACE("step " + std::to_string(step));
        EXPECT_EQ(DueStep(), step);
        ASSERT_TRUE(Tutorial().activeTutorialPoint);
        EXPECT_EQ(Tutorial().activeTutorialPoint->gameObject().Path(), point);
        EXPECT_EQ(Pointer().target.Get(), &Tutorial().activeTutorialPoint->gameObject());
        const ember::GameObject* view = Tutorial().activeTutorialPoint->tutorialView.Get();
        ASSERT_NE(view, nullptr);
        EXPECT_TRUE(view->activeInHierarchy());
    }
    // Step `step` was done and stored; its marker is put away.
    void ExpectDone(int step, float maxSeconds = 5) {
        SCOPED_TRACE("step " + std::to_string(step));
        ASSERT_TRUE(StepDone(step, maxSeconds)) << "step " << step << " is still due";
        EXPECT_EQ(DueStep(), step + 1);
        EXPECT_EQ(StoredStep(), step + 1);
    }

    // ---- the tutorial as a player plays it, one step at a time

    void CollectStartingMoney() {
        ExpectMarked(0, "Tutorial/Point_0");
        ASSERT_TRUE(StandOn("Tutorial/StartingMoney/Spot"));
        ExpectDone(0);
        ASSERT_TRUE(WaitFor([&] { return Money() == 20; }, 3)) << Money();
    }
    // Stands on the site at `site` until the station at `station` stands; the hunter is put in
    // front of it.
    void BuildStation(int step, const std::string& site, const std::string& station) {
        ExpectMarked(step, "Tutorial/Point_" + std::to_string(step));
        ASSERT_FALSE(Active(station));
        ASSERT_TRUE(WalkTo(PositionOf(site + "/Site"), 0.3f, 10)) << site;
        ASSERT_TRUE(WaitFor([&] { return Active(station); }, 5)) << station << " was not built";
        ExpectDone(step);
        EXPECT_FALSE(Active(site + "/Site"));
    }
    void HuntFirstHog() {
        ExpectMarked(3, "Hunt/FirstHog/Point_3");
        EXPECT_FALSE(Active("Tutorial/FirstIslandAnimals/Hog_A"));
        ASSERT_TRUE(HuntDown("Hunt/FirstHog")) << "the first hog was not brought down";
        ExpectDone(3);
        EXPECT_TRUE(Active("Tutorial/FirstIslandAnimals/Hog_A"));
        EXPECT_TRUE(Active("Tutorial/FirstIslandAnimals/Hog_B"));
        // Its three pieces, picked up where they fell.
        const ember::Vec3 fell = HunterAt();
        Frames(60);
        ASSERT_TRUE(CollectMeatAround(fell, 6));
        EXPECT_GE(GameManager::instance->resourcesManager.ResourceCount(0), 3);
    }
    void DropMeatOnTheGrill() {
        ExpectMarked(4, "Tutorial/Point_4");
        ASSERT_TRUE(StandOn("Camp/Grill/DropOff"));
        ExpectDone(4);
    }
    void TakeCookedMeat() {
        ExpectMarked(5, "Tutorial/Point_5");
        ASSERT_TRUE(WaitFor([&] { return Grill().CookedCount() >= 3; }, 30)) << Grill().CookedCount();
        ASSERT_TRUE(StandOn("Camp/Grill/PickUp"));
        ExpectDone(5);
        EXPECT_GT(GameManager::instance->resourcesManager.ResourceCount(1), 2);
    }
    void ServeCookedMeat() {
        ExpectMarked(6, "Tutorial/Point_6");
        ASSERT_TRUE(StandOn("Camp/Counter/Serve"));
        ExpectDone(6);
    }
    // Waits by the counter for the customers to pay what the first upgrade costs, then takes it.
    void CashIn() {
        ExpectMarked(7, "Tutorial/Point_7");
        EXPECT_FALSE(Active("World/UpgradeHouse"));
        ASSERT_TRUE(WaitFor([&] { return Counter().MoneyBoxCount() >= 15; }, 60))
            << "the customers paid " << Counter().MoneyBoxCount();
        const int before = Money();
        ASSERT_TRUE(StandOn("Camp/Counter/Money"));
        ExpectDone(7);
        EXPECT_TRUE(Active("World/UpgradeHouse"));
        // The building appearing is step 8, done on its first frame.
        ExpectDone(8, 1);
        ExpectMarked(9, "Tutorial/Point_9");
        ASSERT_TRUE(WaitFor([&] { return Money() >= before + 15; }, 3)) << Money();
    }
    // On the building's spot the panel opens with the hand over the capacity button; a finger
    // taps that button.
    void BuyFirstUpgrade() {
        ASSERT_TRUE(StandOn("World/UpgradeHouse/Building/Spot"));
        ASSERT_TRUE(WaitFor(
            [&] {
                const UpgradePanel* panel = OpenPanel();
                return panel && panel->upgradeBtnsList.size() == 3 && panel->upgradeBtnsList[1]->interactable;
            },
            5))
            << "the panel did not open with an affordable capacity upgrade";
        EXPECT_TRUE(Active("World/UpgradeUI/UpgradePanel/Hand"));
        Frames(30);  // the buttons have popped in
        const int money = Money();
        const int price = GameManager::instance->upgradeStats[1].prices[0];
        TapUpgradeButton(1);
        ExpectDone(9, 1);
        EXPECT_EQ(Money(), money - price);
        EXPECT_EQ(GameManager::instance->upgradeStats[1].upgradeIndex, 0);
        EXPECT_FALSE(Active("World/UpgradeUI/UpgradePanel/Hand"));
    }
    void WalkOut() {
        ExpectMarked(10, "Tutorial/Point_10");
        ASSERT_TRUE(WalkTo(PositionOf("Tutorial/Point_10") + ember::Vec3(1.5f, 0, 0), 0.4f, 15));
        ExpectDone(10, 1);
        EXPECT_FALSE(Tutorial().activeTutorialPoint);
        EXPECT_EQ(Pointer().target.Get(), nullptr);
    }
    // Steps 5 to 10: cooked meat taken, served, cashed in, the first upgrade bought, the way out.
    void PlayFromTheCookedMeatOn() {
        TakeCookedMeat();
        if (HasFatalFailure()) return;
        ServeCookedMeat();
        if (HasFatalFailure()) return;
        CashIn();
        if (HasFatalFailure()) return;
        BuyFirstUpgrade();
        if (HasFatalFailure()) return;
        WalkOut();
    }
    // From step `from` on, every step started and completed once, in order.
    void ExpectStepEventsFrom(int from) {
        std::vector<std::string> expected;
        for (int step = from; step <= 10; ++step) {
            expected.push_back("TutorialStepStarted: " + std::to_string(step));
            expected.push_back("TutorialStepCompleted: " + std::to_string(step));
        }
        EXPECT_EQ(StepDesignEvents(), expected);
        const int steps = 11 - from;
        EXPECT_EQ(log.Count("[ZarpoAnalitycs] - TutorialStepCompleted Event Called!"), steps);
        EXPECT_EQ(log.Count("[GameAnalitycs] - TutorialStepCompleted Event Called!"), steps);
        for (int step = from; step <= 10; ++step) {
            const std::string result = " Event Called! Result: " + std::to_string(step);
            EXPECT_EQ(log.Count("[ZarpoAnalitycs] - TutorialStepStarted" + result), 1) << step;
            EXPECT_EQ(log.Count("[GameAnalitycs] - TutorialStepStarted" + result), 1) << step;
        }
    }
};

TEST_F(TutorialScenario, AFreshStartPointsTheHunterAtTheStartingMoney) {
    ASSERT_TRUE(Tutorial().activeTutorialPoint);
    const ember::GameObject& point = Tutorial().activeTutorialPoint->gameObject();
    EXPECT_EQ(point.Path(), "Tutorial/Point_0");
    EXPECT_EQ(Pointer().target.Get(), &point);
    Frames(2);
    ASSERT_TRUE(Pointer().indicatorObj);
    EXPECT_TRUE(Pointer().indicatorObj->activeSelf());
    // Walking up to the pile: the pointer hides once the pile is close.
    ASSERT_TRUE(WalkTo(point.transform().position(), 1.0f));
    Frames(2);
    EXPECT_FALSE(Pointer().indicatorObj->activeSelf());
}

// The whole tutorial from a first start: the starting money pays for the counter and then the
// grill, the first hog is hunted, its meat cooked, served and paid for, and the money buys the
// first upgrade before the hunter takes the way out. Each step is marked, done in order,
// stored and reported.
TEST_F(TutorialScenario, AFirstStartPlaysTheWholeTutorialInOrder) {
    Restart(std::nullopt);
    EXPECT_FALSE(Active("Camp/Counter"));
    EXPECT_FALSE(Active("Camp/Grill"));
    EXPECT_FALSE(Active("Camp/GrillSite"));
    EXPECT_FALSE(Active("Hunt/FirstHog"));
    // Nothing to sink the starting money into before the camp can earn it back.
    EXPECT_FALSE(Active("World/Bridges/Bridge_East"));

    CollectStartingMoney();
    BuildStation(1, "Camp/CounterSite", "Camp/Counter");
    EXPECT_TRUE(Active("Camp/OrderArea"));
    EXPECT_EQ(Money(), 10);
    BuildStation(2, "Camp/GrillSite", "Camp/Grill");
    EXPECT_EQ(Money(), 0);
    EXPECT_TRUE(Active("Hunt/FirstHog"));
    EXPECT_TRUE(Active("World/Bridges/Bridge_East/Site"));
    if (HasFatalFailure()) return;
    HuntFirstHog();
    if (HasFatalFailure()) return;
    DropMeatOnTheGrill();
    if (HasFatalFailure()) return;
    PlayFromTheCookedMeatOn();
    if (HasFatalFailure()) return;

    EXPECT_EQ(StoredStep(), 11);
    ExpectStepEventsFrom(0);
    // The run summary names the step due and when each step was done, in order.
    nlohmann::json summary;
    ember::RunSummary::Fill(summary);
    EXPECT_EQ(summary["tutorial"]["due"], 11);
    ASSERT_EQ(summary["tutorial"]["completed"].size(), 11u);
    double last = -1;
    for (int step = 0; step <= 10; ++step) {
        const nlohmann::json& done = summary["tutorial"]["completed"][step];
        EXPECT_EQ(done["step"], step);
        EXPECT_GE(done["seconds"].get<double>(), last) << step;
        last = done["seconds"].get<double>();
    }
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

// A restart with step 5 stored (the counter and grill paid for earlier): the camp stands, the
// first hog is out again, and the rest of the tutorial is played from there.
TEST_F(TutorialScenario, ARestartAtStepFiveFinishesTheRest) {
    store().SetInt("CounterSiteconstructionHaveItems", 10);
    store().SetInt("GrillSiteconstructionHaveItems", 10);
    Restart(5);
    EXPECT_TRUE(Active("Camp/Counter"));
    EXPECT_TRUE(Active("Camp/Grill"));
    EXPECT_TRUE(Active("Camp/OrderArea"));
    EXPECT_FALSE(Active("Tutorial/StartingMoney"));
    EXPECT_FALSE(Active("World/UpgradeHouse"));
    ASSERT_TRUE(Active("Hunt/FirstHog"));
    ExpectMarked(5, "Tutorial/Point_5");

    ASSERT_TRUE(HuntDown("Hunt/FirstHog"));
    const ember::Vec3 fell = HunterAt();
    Frames(60);
    ASSERT_TRUE(CollectMeatAround(fell, 6));
    ASSERT_TRUE(StandOn("Camp/Grill/DropOff"));
    PlayFromTheCookedMeatOn();
    if (HasFatalFailure()) return;
    EXPECT_EQ(StoredStep(), 11);
    ExpectStepEventsFrom(5);
}

// A restart at step 3: the first hog is out with its marker, the hunter walks up to it and
// its crossbow brings it down; three pieces spill, the rest of the island comes out and the
// step is done, stored and reported.
TEST_F(TutorialScenario, FromAStoredStepThreeTheFirstHogIsHuntedDown) {
    Restart(3);
    ember::GameObject* hog = world->Find("Hunt/FirstHog");
    ASSERT_NE(hog, nullptr) << "the first hog is not out on a start at step 3";
    EXPECT_EQ(Tutorial().activeTutorialPoint->gameObject().Path(), "Hunt/FirstHog/Point_3");
    EXPECT_EQ(Pointer().target.Get(), &Tutorial().activeTutorialPoint->gameObject());
    EXPECT_EQ(world->Find("Tutorial/FirstIslandAnimals/Hog_A"), nullptr);
    EXPECT_EQ(world->Find("Tutorial/StartingMoney"), nullptr);

    const int meatBefore = LyingMeatCount();
    ASSERT_TRUE(HuntDown("Hunt/FirstHog")) << "the first hog was not brought down";
    ASSERT_TRUE(WaitFor([&] { return Tutorial().activeTutorialIndex == 4; }, 1));
    EXPECT_EQ(store().GetInt("activeTutorialIndex", -1), 4);
    EXPECT_NE(world->Find("Tutorial/FirstIslandAnimals/Hog_A"), nullptr);
    EXPECT_NE(world->Find("Tutorial/FirstIslandAnimals/Hog_B"), nullptr);
    ASSERT_TRUE(WaitFor([&] { return LyingMeatCount() >= meatBefore + 3; }, 5));
    Frames(60);
    EXPECT_EQ(LyingMeatCount(), meatBefore + 3);
    EXPECT_EQ(log.Count("[ZarpoAnalitycs] - TutorialStepCompleted Event Called!"), 1);
    EXPECT_EQ(log.Count("[GameAnalitycs] - TutorialStepCompleted Event Called!"), 1);
    const std::vector<std::string> ids = analytics->DesignEventIds();
    EXPECT_NE(std::find(ids.begin(), ids.end(), "TutorialStepStarted: 3"), ids.end());
    EXPECT_NE(std::find(ids.begin(), ids.end(), "TutorialStepCompleted: 3"), ids.end());
}

}  // namespace
