// The game controller: paying into sites in growing steps, the trim of the hunter's pile, the
// helpers' capacity, what an advanced tutorial opens, and the meat rest place.
#include <gtest/gtest.h>

#include <vector>

#include "FixtureSite.h"
#include "core/GameController.h"
#include "core/TutorialProgress.h"
#include "kitchen/KitchenFixture.h"
#include "platform/physics/BoxCollider.h"

namespace emberwood::test {
namespace {

class GameControllerTest : public KitchenFixture {
  protected:
    // The name matters beyond lookup: the site uses it as the prefix of its store key, so sites in
    // one test need different names. The world owns the object; the reference is good while that
    // object exists.
    FixtureSite& NewSite(const std::string& name) {
        ember::GameObject* o = world->CreateObject(name);
        return *o->AddComponent<FixtureSite>();
    }
    GameController& Controller() { return *GameController::instance; }
    // Reads the same real-time clock that the site stamps its payments with, so the two can be
    // subtracted.
    double Now() const { return world->clock().realtimeSinceStartup; }
};

// Pays (time since stepping on, amount) at a site with plenty of money.
std::vector<std::pair<double, int>> Relative(const FixtureSite& site, double from) {
    std::vector<std::pair<double, int>> out;
    for (auto [t, amount] : site.payments) out.emplace_back(t - from, amount);
    return out;
}

// The step is 2 for the first second, 4 for the next and 6 after that. Over 2.2 seconds this gives
// four payments of 2, three of 4 and one of 6: 26 paid, 974 left.
TEST_F(GameControllerTest, PaymentStartsAtTwoEveryThirdOfASecondAndGrowsEachSecond) {
    LoadCamp();
    Resources().UpdateMoneyCount(1000);
    FixtureSite& site = NewSite("Bridge");
    const double start = Now();
    Controller().StartBuildingConstruction(&site, &site.gameObject());
    Seconds(2.2);
    const auto paid = Relative(site, start);
    const std::vector<std::pair<double, int>> expected = {{0, 2},   {0.3, 2}, {0.6, 2}, {0.9, 2},
                                                          {1.2, 4}, {1.5, 4}, {1.8, 4}, {2.1, 6}};
    // Asserted before the loop, which indexes both lists by the length of one.
    ASSERT_EQ(paid.size(), expected.size());
    for (std::size_t i = 0; i < paid.size(); ++i) {
        // Payments fall on frames, so a time can be late by up to one frame, about 0.017 s; the
        // tolerance is just above that.
        EXPECT_NEAR(paid[i].first, expected[i].first, 0.02) << i;
        EXPECT_EQ(paid[i].second, expected[i].second) << i;
    }
    // The default of -1 makes a missing key fail, where 0 could be taken for a stored amount.
    EXPECT_EQ(store().GetInt("BridgeconstructionHaveItems", -1), site.paid);
    EXPECT_EQ(store().GetInt("moneyCount", -1), 1000 - site.paid);
}

TEST_F(GameControllerTest, SteppingOnAgainStartsAtTwoButGrowsTwiceAsFast) {
    LoadCamp();
    Resources().UpdateMoneyCount(100000);
    FixtureSite& site = NewSite("Hall");
    Controller().StartBuildingConstruction(&site, &site.gameObject());
    Seconds(1.0);
    Controller().StopBuildingConstruction();
    // One second of paying and four of pause put the second start five seconds after the first.
    // Both growth routines then tick at the same moments; a pause of 4.5 seconds would put their
    // growths half a second apart and change the amounts expected below.
    Seconds(4.0);
    // Drops the first visit's payments, so that index 0 below is the first payment of the second
    // visit.
    site.payments.clear();
    const double start = Now();
    Controller().StartBuildingConstruction(&site, &site.gameObject());
    Seconds(2.0);
    // Growths from the first routine at 6, 7 s (1.0 and 2.0 after) and from the second at
    // 1.0 and 2.0 after too, both of 2: 2 for the first second, then 6.
    const auto paid = Relative(site, start);
    ASSERT_GE(paid.size(), 6u);
    EXPECT_EQ(paid[0].second, 2);
    EXPECT_EQ(paid[3].second, 2);  // 0.9 s
    EXPECT_EQ(paid[4].second, 6);  // 1.2 s: +4 in the first second
}

TEST_F(GameControllerTest, OnlyOneSiteIsPaidAtATime) {
    LoadCamp();
    Resources().UpdateMoneyCount(1000);
    FixtureSite& first = NewSite("First");
    FixtureSite& second = NewSite("Second");
    Controller().StartBuildingConstruction(&first, &first.gameObject());
    Seconds(0.5);
    Controller().StartBuildingConstruction(&second, &second.gameObject());  // ignored
    Seconds(1.0);
    EXPECT_TRUE(second.payments.empty());
    // In 1.5 seconds payments fall at 0, 0.3, 0.6, 0.9 and 1.2; a sixth, at 1.5, lies on the edge
    // of the wait, hence the lower bound of five.
    const std::size_t firstPaid = first.payments.size();
    EXPECT_GE(firstPaid, 5u);
    Controller().StopBuildingConstruction();  // leaving the first, while still inside the second
    // The refused start is not queued: once the first site is left, a further second brings no
    // payment to either.
    Seconds(1.0);
    EXPECT_EQ(first.payments.size(), firstPaid);
    EXPECT_TRUE(second.payments.empty());
}

TEST_F(GameControllerTest, AFinishedSiteEndsThePaymentAndNoMoneyJustWaits) {
    LoadCamp();
    FixtureSite& site = NewSite("Hut");
    site.price = 5;
    Controller().StartBuildingConstruction(&site, &site.gameObject());
    Seconds(1);
    // The site returns early when the player has no money, and that must not end the payment: the
    // controller keeps offering and resumes when money arrives.
    EXPECT_TRUE(Controller().IsPaying());  // no money: waits, pays nothing
    EXPECT_TRUE(site.payments.empty());
    Resources().UpdateMoneyCount(100);
    // The site takes no more than is still owed, so the total lands on exactly 5 whatever the step
    // has grown to, leaving 95 of 100. Switching its object off is what tells the controller to
    // stop.
    Seconds(1.5);
    EXPECT_EQ(site.paid, 5);
    EXPECT_FALSE(site.gameObject().activeSelf());
    EXPECT_FALSE(Controller().IsPaying());
    EXPECT_EQ(Resources().moneyCount, 95);
}

// One trim case. The pile and the count are separate inputs because the count includes meat the
// hunter does not carry. With capacity 10, a count of 14 and a pile of 2, the surplus is 4 but
// just 2 pieces can go, so the count ends at 12.
struct Trim {
    const char* name;
    // May be fractional: at 10.5 a count of 11 is still too much and 10 fits, so 12 pieces lose 2.
    float capacity;
    int carried;  // pieces on the hunter's back
    int counted;  // raw-meat count (helpers' meat included)
    int destroyed;
    int countAfter;
};

class CapacityTrimTest : public KitchenFixture, public ::testing::WithParamInterface<Trim> {};

TEST_P(CapacityTrimTest, TrimsTheTopOfTheHuntersPileDownToTheCapacity) {
    const Trim& c = GetParam();
    LoadCamp();
    Resources().maxCapacity = c.capacity;
    Put(*Hunter().stacker, c.carried, 0, false);
    std::vector<ember::Ref<ember::GameObject>> pieces;
    // Taken in child order, bottom piece first, and held as Refs so that a destroyed piece can
    // still be tested.
    for (ember::GameObject* p : Hunter().stacker->collector->transform().Children()) pieces.emplace_back(p);
    Resources().UpdateResourceCount(c.counted, 0);
    // The test makes no trim call; the controller has to notice the surplus by itself while these
    // frames run.
    Frames(2);
    EXPECT_EQ(Back(), c.carried - c.destroyed);
    EXPECT_EQ(Resources().ResourceCount(0), c.countAfter);
    // With 13 carried and 3 destroyed, pieces 0 to 9 must survive and 10 to 12 must be gone.
    for (int i = 0; i < c.carried; ++i)  // the top ones go
        EXPECT_EQ(static_cast<bool>(pieces[i]), i < c.carried - c.destroyed) << i;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CapacityTrimTest,
    ::testing::Values(Trim{"ThirteenToTen", 10, 13, 13, 3, 10}, Trim{"HalfCapacity", 10.5f, 12, 12, 2, 10},
                      Trim{"AtCapacity", 10, 10, 10, 0, 10},
                      // Helpers carry the surplus: the hunter's own pile goes, then nothing more.
                      Trim{"HelpersMeatOnly", 10, 0, 13, 0, 13}, Trim{"PileRunsOut", 10, 2, 14, 2, 12}),
    [](const ::testing::TestParamInfo<Trim>& info) { return info.param.name; });

TEST_F(GameControllerTest, HelpersShareTheWholeCapacity) {
    // Stored before the load, since the capacity is restored as the scene starts. Split over three
    // slots, 10.9 gives about 3.6, and the helpers get whole pieces: 3.
    store().SetFloat("maxCapacity", 10.9f);
    LoadCamp();  // three helper slots
    EXPECT_EQ(Resources().helperCapacity, 3);
}

struct Opened {
    const char* name;
    int step;  // -1: no tutorial
    bool upgrades;
    bool hog;
};

class TutorialOpensTest : public KitchenFixture, public ::testing::WithParamInterface<Opened> {};

TEST_P(TutorialOpensTest, AnAdvancedTutorialOpensTheUpgradesAndTheFirstHog) {
    const Opened& c = GetParam();
    // Installed before the world is made, so the step is readable when the controller starts. The
    // step is captured by value and the writer discards what it is given; for -1 nothing is
    // installed, which must count as everything open.
    if (c.step >= 0) TutorialProgress::Install([s = c.step] { return std::optional<int>(s); }, [](int) {});
    MakeWorld({"kitchen_camp.json"});
    ASSERT_TRUE(world->LoadSceneNow(0));
    // Closed at load: the controller opens them at its start.
    ember::GameObject* upgrades = world->CreateObject("UpgradeBuildingParent");
    ember::GameObject* hog = world->CreateObject("FirstHog");
    upgrades->SetActive(false);
    hog->SetActive(false);
    // The references are swapped in after the load but before the first frame, the moment the
    // controller acts on them.
    GameController::instance->upgradeBuildingParent = ember::Ref<ember::GameObject>(upgrades);
    GameController::instance->firstHog = ember::Ref<ember::GameObject>(hog);
    Frames(1);
    EXPECT_EQ(upgrades->activeSelf(), c.upgrades);
    EXPECT_EQ(hog->activeSelf(), c.hog);
}

// The hog's opening is pinned between steps 1 and 2. For the upgrades the cases show just closed
// at 2 and open at 7; the exact step between is not tested.
INSTANTIATE_TEST_SUITE_P(Steps, TutorialOpensTest,
                         ::testing::Values(Opened{"StepOne", 1, false, false},
                                           Opened{"StepTwo", 2, false, true},
                                           Opened{"StepSeven", 7, true, true},
                                           Opened{"NoTutorial", -1, true, true}),
                         [](const ::testing::TestParamInfo<Opened>& info) { return info.param.name; });

TEST_F(GameControllerTest, MeatOnTheRestPlaceKeepsItsCollidersOn) {
    LoadCamp();
    ember::GameObject& place = *GameController::instance->meatRestPlace;
    ember::GameObject* piece = NewPiece();
    piece->transform().SetParent(&place.transform());
    piece->GetComponent<ember::BoxCollider>()->SetEnabled(false);
    Frames(2);
    EXPECT_TRUE(piece->GetComponent<ember::BoxCollider>()->enabled());
    piece->GetComponent<ember::BoxCollider>()->SetEnabled(false);
    // Switching the collider off a second time shows that it is restored repeatedly while the
    // piece lies there, not once on arrival.
    Frames(1);
    EXPECT_TRUE(piece->GetComponent<ember::BoxCollider>()->enabled());
}

}  // namespace
}  // namespace emberwood::test
