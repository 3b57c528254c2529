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

// A grill that stands before its step is due waits for it: the step is done (and the first hog
// let out) as soon as the counter's step makes it due, instead of never.
TEST_F(TutorialWorldTest, AGrillStandingBeforeItsStepWaitsForIt) {
    StartAt(1);
    Object("Grill").SetActive(true);
    Frames(2);
    EXPECT_EQ(Tutorial().activeTutorialIndex, 1);
    EXPECT_FALSE(Object("FirstHog").activeSelf());
    Tutorial().OnCompleteTutorialStep(1);
    Frames(2);
    EXPECT_EQ(Tutorial().activeTutorialIndex, 3);
    EXPECT_EQ(StoredStep(), 3);
    EXPECT_TRUE(Object("FirstHog").activeSelf());
    EXPECT_EQ(&Tutorial().activeTutorialPoint->gameObject(), &Object("FirstHog/Point_3"));
}

// A station restored built reports its step from a first frame that comes before the
// controller's own search; the step is still done, so the tutorial does not stall on a
// station that already stands.
TEST_F(TutorialWorldTest, AStepReportedBeforeTheControllersFirstFrameIsStillDone) {
    struct Case {
        int stored;
        int dueAfter;
    };
    for (const Case& c : {Case{2, 3}, Case{8, 9}, Case{5, 5}}) {
        SCOPED_TRACE(c.stored);
        store().DeleteAll();
        store().SetInt("activeTutorialIndex", c.stored);
        LoadGame("tutorial_start_order.json");
        Frames(1);
        EXPECT_EQ(Tutorial().activeTutorialIndex, c.dueAfter);
        EXPECT_EQ(StoredStep(), c.dueAfter);
    }
    // The grill's step lets the first hog out and the hog's marker is the one found next.
    store().DeleteAll();
    store().SetInt("activeTutorialIndex", 2);
    LoadGame("tutorial_start_order.json");
    EXPECT_TRUE(Object("FirstHog").activeSelf());
    ASSERT_TRUE(Tutorial().activeTutorialPoint);
    EXPECT_EQ(&Tutorial().activeTutorialPoint->gameObject(), &Object("FirstHog/Point_3"));
}

}  // namespace
