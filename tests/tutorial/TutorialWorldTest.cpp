#include <gtest/gtest.h>

#include <vector>

#include "TutorialFixture.h"

using namespace emberwood;
using emberwood::test::TutorialFixture;

namespace {

class TutorialWorldTest : public TutorialFixture {
  protected:
    void StartAt(int step) {
        store().DeleteAll();
        if (step > 0) store().SetInt("activeTutorialIndex", step);
        LoadGame("tutorial_world.json");
    }
};

// What a restart opens from the stored step alone.
TEST_F(TutorialWorldTest, ARestartOpensTheWorldAsFarAsTheStoredStep) {
    struct Case {
        int stored;
        bool pile;
        bool firstHog;
    };
    for (const Case& c : {Case{0, true, false}, Case{1, false, false}, Case{2, false, true},
                          Case{7, false, true}, Case{11, false, true}}) {
        SCOPED_TRACE(c.stored);
        StartAt(c.stored);
        EXPECT_EQ(Object("StartingMoney").activeSelf(), c.pile);
        EXPECT_EQ(Object("FirstHog").activeSelf(), c.firstHog);
    }
}

TEST_F(TutorialWorldTest, TheGrillAppearingIsStepTwoAndLetsTheFirstHogOut) {
    store().SetInt("activeTutorialIndex", 1);
    LoadGame("tutorial_world.json");
    Tutorial().OnCompleteTutorialStep(1);
    ASSERT_EQ(Tutorial().activeTutorialIndex, 2);
    ASSERT_FALSE(Object("FirstHog").activeSelf());
    Object("Grill").SetActive(true);
    Frames(1);
    EXPECT_EQ(Tutorial().activeTutorialIndex, 3);
    EXPECT_TRUE(Object("FirstHog").activeSelf());
    // The marker riding on the hog is found by the search after the hog came out.
    ASSERT_TRUE(Tutorial().activeTutorialPoint);
    EXPECT_EQ(&Tutorial().activeTutorialPoint->gameObject(), &Object("FirstHog/Point_3"));
}

TEST_F(TutorialWorldTest, AGrillAppearingBeforeItsStepChangesNothing) {
    StartAt(1);
    Object("Grill").SetActive(true);
    Frames(2);
    EXPECT_EQ(Tutorial().activeTutorialIndex, 1);
    EXPECT_FALSE(Object("FirstHog").activeSelf());
}

}  // namespace
