#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "TutorialScenarioFixture.h"
#include "analytics/ZarpoEventsManager.h"
#include "animals/Animal.h"
#include "carrying/Resource.h"
#include "player/Indicator.h"

using namespace emberwood;
using emberwood::test::TutorialScenarioFixture;

namespace {

class TutorialScenario : public TutorialScenarioFixture {
  protected:
    Indicator& Pointer() const { return *PlayerController::instance->tutorialIndicator; }
    // Restarts the game scene with `step` stored as the step due.
    void RestartAt(int step) {
        Release();
        store().SetInt("activeTutorialIndex", step);
        // The analytics bridge comes from the start-up scene and outlives the game scene.
        if (!ZarpoEventsManager::instance)
            world->CreateObject("Analytics")->AddComponent<ZarpoEventsManager>();
        analytics->Clear();
        log.Clear();
        ASSERT_TRUE(world->LoadSceneNow(1));
        Frames(1);
    }
    int LyingMeat() const {
        int pieces = 0;
        for (const Resource* piece : world->FindObjectsOfType<Resource>()) pieces += !piece->pickedUp;
        return pieces;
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

// A restart at step 3: the first hog is out with its marker, the hunter walks up to it and
// its crossbow brings it down; three pieces spill, the rest of the island comes out and the
// step is done, stored and reported.
TEST_F(TutorialScenario, FromAStoredStepThreeTheFirstHogIsHuntedDown) {
    RestartAt(3);
    ember::GameObject* hog = world->Find("Hunt/FirstHog");
    ASSERT_NE(hog, nullptr) << "the first hog is not out on a start at step 3";
    EXPECT_EQ(Tutorial().activeTutorialPoint->gameObject().Path(), "Hunt/FirstHog/Point_3");
    EXPECT_EQ(Pointer().target.Get(), &Tutorial().activeTutorialPoint->gameObject());
    EXPECT_EQ(world->Find("Tutorial/FirstIslandAnimals/Hog_A"), nullptr);
    EXPECT_EQ(world->Find("Tutorial/StartingMoney"), nullptr);

    const int meatBefore = LyingMeat();
    const Animal& first = *hog->GetComponent<Animal>();
    // Follow the hog as it roams until the crossbow has brought it down.
    for (int tries = 0; tries < 40 && first.health > 0; ++tries) {
        WalkTo(hog->transform().position(), 2.5f, 1);
        Frames(30);
    }
    ASSERT_LE(first.health, 0) << "the first hog was not brought down";
    ASSERT_TRUE(WaitFor([&] { return Tutorial().activeTutorialIndex == 4; }, 1));
    EXPECT_EQ(store().GetInt("activeTutorialIndex", -1), 4);
    EXPECT_NE(world->Find("Tutorial/FirstIslandAnimals/Hog_A"), nullptr);
    EXPECT_NE(world->Find("Tutorial/FirstIslandAnimals/Hog_B"), nullptr);
    ASSERT_TRUE(WaitFor([&] { return LyingMeat() >= meatBefore + 3; }, 5));
    Frames(60);
    EXPECT_EQ(LyingMeat(), meatBefore + 3);
    EXPECT_EQ(log.Count("[ZarpoAnalitycs] - TutorialStepCompleted Event Called!"), 1);
    EXPECT_EQ(log.Count("[GameAnalitycs] - TutorialStepCompleted Event Called!"), 1);
    const std::vector<std::string> ids = analytics->DesignEventIds();
    EXPECT_NE(std::find(ids.begin(), ids.end(), "TutorialStepStarted: 3"), ids.end());
    EXPECT_NE(std::find(ids.begin(), ids.end(), "TutorialStepCompleted: 3"), ids.end());
}

}  // namespace
