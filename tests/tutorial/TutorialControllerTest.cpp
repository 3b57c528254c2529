/*
 * Drives the tutorial controller through a small scene and checks how the due step advances, is
 * stored and is reported. A search finds the marker numbered like the due step, shows its view and
 * reports the start; completing the step hides that view, moves the index on and, as the marker's
 * flags allow, stores it and searches again. The stored number outlives a scene load, so tests
 * seed it before loading and clear it between cases. Tests that alter objects or flags first use
 * LoadOnly, then run a frame.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "TutorialFixture.h"
#include "analytics/ZarpoEventsManager.h"
#include "platform/reflect/EventList.h"
#include "platform/report/RunSummary.h"

using namespace emberwood;
using emberwood::test::TutorialFixture;

namespace {

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class TutorialControllerTest : public TutorialFixture {};

TEST_F(TutorialControllerTest, FreshStartShowsStepZeroAndReportsItOnce) {
    LoadGame("tutorial_steps.json");
    EXPECT_EQ(Tutorial().activeTutorialIndex, 0);
    ASSERT_TRUE(Tutorial().activeTutorialPoint);
    EXPECT_EQ(&Tutorial().activeTutorialPoint->gameObject(), &Object("Points/Point_0"));
    EXPECT_TRUE(ViewShown("Points/Point_0"));
    for (const char* other : {"Points/Point_1", "Points/Point_2", "Points/Point_4"})
        EXPECT_FALSE(ViewShown(other)) << other;
    EXPECT_EQ(StartedSteps(), std::vector<int>{0});
    EXPECT_EQ(StepDesignEvents(), std::vector<std::string>{"TutorialStepStarted: 0"});
    EXPECT_EQ(log.Count("[ZarpoAnalitycs] - TutorialStepStarted Event Called! Result: 0"), 1);
    // Nothing is stored until a step is done.
    EXPECT_EQ(StoredStep(), -1);
    // Further frames must not report the start again while the same marker is held.
    Frames(30);
    EXPECT_EQ(StartedSteps(), std::vector<int>{0});
}

TEST_F(TutorialControllerTest, CompletingAStepMovesOnStoresAndReports) {
    LoadGame("tutorial_steps.json");
    Tutorial().OnCompleteTutorialStep(0);
    EXPECT_EQ(Tutorial().activeTutorialIndex, 1);
    EXPECT_EQ(StoredStep(), 1);
    EXPECT_FALSE(ViewShown("Points/Point_0"));
    EXPECT_TRUE(ViewShown("Points/Point_1"));
    EXPECT_EQ(&Tutorial().activeTutorialPoint->gameObject(), &Object("Points/Point_1"));
    // The order matters: the old step's completion is reported before the next step's start.
    EXPECT_EQ(StepDesignEvents(),
              (std::vector<std::string>{"TutorialStepStarted: 0", "TutorialStepCompleted: 0",
                                        "TutorialStepStarted: 1"}));
    ASSERT_EQ(Tutorial().completedSteps().size(), 1u);
    EXPECT_EQ(Tutorial().completedSteps()[0].step, 0);
}

// Which reports count, from a given due step with its marker held.
TEST_F(TutorialControllerTest, OnlyTheDueStepOrMinusOneCompletes) {
    struct Case {
        const char* name;
        int due;
        int report;
        int dueAfter;
    };
    const Case cases[] = {
        {"a step not due", 2, 3, 2},       {"an earlier step", 2, 1, 2},
        {"the due step", 2, 2, 3},         {"minus one completes whatever is due", 4, -1, 5},
        {"any negative number", 3, -7, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store().DeleteAll();
        // The step has to be in the store before the scene loads, because the controller resumes
        // from it.
        store().SetInt("activeTutorialIndex", c.due);
        LoadGame("tutorial_steps.json");
        // Without a held marker every report is refused, and the cases that expect no change would
        // pass for the wrong reason.
        ASSERT_TRUE(Tutorial().activeTutorialPoint);
        // Drops the start event sent while loading, so the checks below see only what the report
        // causes.
        analytics->Clear();
        Tutorial().OnCompleteTutorialStep(c.report);
        EXPECT_EQ(Tutorial().activeTutorialIndex, c.dueAfter);
        const bool done = c.dueAfter != c.due;
        EXPECT_EQ(StoredStep(), done ? c.dueAfter : c.due);
        EXPECT_EQ(StepDesignEvents().empty(), !done);
        // The event carries the step that was due, not the number reported: with 4 due, a report
        // of -1 gives "TutorialStepCompleted: 4". Only the first event is checked, as the next
        // step's start may follow it.
        if (done) {
            EXPECT_EQ(StepDesignEvents().front(), "TutorialStepCompleted: " + std::to_string(c.due));
        }
    }
}

TEST_F(TutorialControllerTest, AStepWithoutItsMarkerCannotBeDone) {
    // Marker 5 sits under an inactive parent: the search finds nothing, the indicator has no
    // target and no report is honoured until a later search finds the marker.
    store().SetInt("activeTutorialIndex", 5);
    LoadGame("tutorial_steps.json");
    EXPECT_FALSE(Tutorial().activeTutorialPoint);
    EXPECT_TRUE(StartedSteps().empty());
    Tutorial().OnCompleteTutorialStep(5);
    // Minus one stands for whatever step is due, but it does not get round the need for a held
    // marker.
    Tutorial().OnCompleteTutorialStep(-1);
    EXPECT_EQ(Tutorial().activeTutorialIndex, 5);
    // A marker that becomes active shows nothing until a search finds it.
    Object("Points/Later").SetActive(true);
    EXPECT_FALSE(ViewShown("Points/Later/Point_5"));
    Tutorial().FindActiveTutorialPoint();
    EXPECT_TRUE(ViewShown("Points/Later/Point_5"));
    EXPECT_EQ(StartedSteps(), std::vector<int>{5});
    Tutorial().OnCompleteTutorialStep(5);
    EXPECT_EQ(Tutorial().activeTutorialIndex, 6);
}

TEST_F(TutorialControllerTest, TwoMarkersWithOneNumberTheFirstFoundWins) {
    store().SetInt("activeTutorialIndex", 2);
    LoadGame("tutorial_steps.json");
    EXPECT_EQ(&Tutorial().activeTutorialPoint->gameObject(), &Object("Points/Point_2"));
    EXPECT_TRUE(ViewShown("Points/Point_2"));
    EXPECT_FALSE(ViewShown("Points/Point_2b"));
    // Both markers numbered 2 are in this list; sharing a number affects only which one is held.
    EXPECT_EQ(Tutorial().allTutorialPoints.size(), 6u);  // every active marker, not the inactive one
    // A search while the due step's marker is held changes nothing and reports nothing again.
    Tutorial().FindActiveTutorialPoint();
    EXPECT_EQ(StartedSteps(), std::vector<int>{2});
}

TEST_F(TutorialControllerTest, AMarkerThatDoesNotSaveLeavesTheStoredStep) {
    LoadOnly("tutorial_steps.json");
    // Has to be set after loading and before the first frame, which is why this test uses
    // LoadOnly.
    Point("Points/Point_0").saveStep = false;
    Frames(1);
    Tutorial().OnCompleteTutorialStep(0);
    EXPECT_EQ(Tutorial().activeTutorialIndex, 1);
    // -1 is what StoredStep returns for a missing key, so nothing was stored, not even a 0.
    EXPECT_EQ(StoredStep(), -1);
    Tutorial().OnCompleteTutorialStep(1);  // marker 1 saves as usual
    // The number stored is the new due step, so this one save also covers step 0, which was not
    // saved.
    EXPECT_EQ(StoredStep(), 2);

    // A restart resumes at the step the non-saving marker completed.
    store().DeleteAll();
    LoadOnly("tutorial_steps.json");
    Point("Points/Point_1").saveStep = false;
    Frames(1);
    Tutorial().OnCompleteTutorialStep(0);
    Tutorial().OnCompleteTutorialStep(1);
    EXPECT_EQ(Tutorial().activeTutorialIndex, 2);
    // Step 0 stored 1, and step 1 then moved only the index in memory. The reload below therefore
    // falls back from 2 to 1, and step 1 has to be done again.
    EXPECT_EQ(StoredStep(), 1);
    LoadGame("tutorial_steps.json");
    EXPECT_EQ(Tutorial().activeTutorialIndex, 1);
    EXPECT_TRUE(ViewShown("Points/Point_1"));
}

TEST_F(TutorialControllerTest, AMarkerThatDoesNotSearchStaysHeldWithItsFlags) {
    LoadOnly("tutorial_steps.json");
    Point("Points/Point_0").findInstantlyNextTutorialPoint = false;
    Point("Points/Point_0").saveStep = false;
    Frames(1);
    Tutorial().OnCompleteTutorialStep(0);
    EXPECT_EQ(Tutorial().activeTutorialIndex, 1);
    // The index has moved on but the held marker has not, so the two disagree until someone
    // searches.
    EXPECT_EQ(&Tutorial().activeTutorialPoint->gameObject(), &Object("Points/Point_0"));
    EXPECT_FALSE(ViewShown("Points/Point_0"));
    EXPECT_FALSE(ViewShown("Points/Point_1"));
    EXPECT_EQ(StartedSteps(), std::vector<int>{0});
    // Step 1 done meanwhile is honoured with marker 0's flags: no save and no search.
    Tutorial().OnCompleteTutorialStep(1);
    EXPECT_EQ(Tutorial().activeTutorialIndex, 2);
    EXPECT_EQ(StoredStep(), -1);
    EXPECT_EQ(StartedSteps(), std::vector<int>{0});
    // Some caller searching moves on to the marker of step 2.
    Tutorial().FindActiveTutorialPoint();
    EXPECT_TRUE(ViewShown("Points/Point_2"));
    // Step 1 never appears among the started steps, because no search ran while it was due.
    EXPECT_EQ(StartedSteps(), (std::vector<int>{0, 2}));
}

TEST_F(TutorialControllerTest, SwitchedOffOrNotStartedNothingIsFound) {
    struct Case {
        const char* name;
        bool enabled;
        bool startAtStart;
    };
    // In both cases no marker is held after the first frames, so the report of step 0 is refused
    // although that step is due.
    for (const Case& c : {Case{"switched off", false, true}, Case{"not searching at start", true, false}}) {
        SCOPED_TRACE(c.name);
        store().DeleteAll();
        LoadOnly("tutorial_steps.json");
        Tutorial().tutrialEnabled = c.enabled;
        Tutorial().startTutorialAtStart = c.startAtStart;
        Frames(2);
        EXPECT_FALSE(Tutorial().activeTutorialPoint);
        EXPECT_FALSE(ViewShown("Points/Point_0"));
        Tutorial().OnCompleteTutorialStep(0);
        EXPECT_EQ(Tutorial().activeTutorialIndex, 0);
        Tutorial().FindActiveTutorialPoint();
        // Searching by hand works when only the search at start is off; a tutorial that is
        // switched off finds nothing even then.
        EXPECT_EQ(Tutorial().activeTutorialPoint.Get() != nullptr, c.enabled);
    }
}

TEST_F(TutorialControllerTest, WithoutAnalyticsTheTutorialRunsTheSame) {
    LoadOnly("tutorial_steps.json");
    ember::Destroy(&Object("Analytics"));
    Frames(1);
    // Makes sure the instance is really gone, so the completion below runs without it.
    ASSERT_EQ(ZarpoEventsManager::instance, nullptr);
    Tutorial().OnCompleteTutorialStep(0);
    EXPECT_EQ(Tutorial().activeTutorialIndex, 1);
    EXPECT_TRUE(ViewShown("Points/Point_1"));
    EXPECT_TRUE(StartedSteps().empty());
    EXPECT_TRUE(StepDesignEvents().empty());
}

TEST_F(TutorialControllerTest, AStoredNumberNoStepLeavesStartsAtTheSceneValue) {
    struct Case {
        int stored;
        int resumed;
        bool error;
    };
    // -3 and 40 are refused with an error and the scene's 0 is used. 11 is accepted without one.
    for (const Case& c : {Case{-3, 0, true}, Case{0, 0, false}, Case{11, 11, false}, Case{40, 0, true}}) {
        SCOPED_TRACE(c.stored);
        store().SetInt("activeTutorialIndex", c.stored);
        // Otherwise an error logged by an earlier case would count for this one.
        log.Clear();
        LoadGame("tutorial_steps.json");
        EXPECT_EQ(Tutorial().activeTutorialIndex, c.resumed);
        // A refused number is not overwritten on load; it stays in the store as it was.
        EXPECT_EQ(StoredStep(), c.stored);
        EXPECT_EQ(log.Contains("activeTutorialIndex"), c.error);
    }
}

// Event lists and the callers below the tutorial folder reach it by name.
TEST_F(TutorialControllerTest, StepsCanBeReportedByName) {
    store().SetInt("activeTutorialIndex", 3);
    LoadGame("tutorial_steps.json");
    // True means only that the method was called: step 4 is not due, so the index stays at 3.
    EXPECT_TRUE(ember::CallMethod(Tutorial(), "OnCompleteTutorialStep", 4));
    EXPECT_EQ(Tutorial().activeTutorialIndex, 3);
    EXPECT_TRUE(ember::CallMethod(Tutorial(), "OnCompleteTutorialStep", 3));
    EXPECT_EQ(Tutorial().activeTutorialIndex, 4);
}

TEST_F(TutorialControllerTest, TheRunSummaryShowsTheDueStepAndWhenEachWasDone) {
    store().SetInt("activeTutorialIndex", 1);
    LoadGame("tutorial_steps.json");
    // The times fit 60 frames a second with one frame already run by the load: 1 + 59 frames make
    // 1.0 s, and the 30 after step 1 bring step 2 to 1.5 s.
    Frames(59);  // one second in
    Tutorial().OnCompleteTutorialStep(1);
    Frames(30);
    Tutorial().OnCompleteTutorialStep(2);
    nlohmann::json summary = nlohmann::json::object();
    ember::RunSummary::Fill(summary);
    const nlohmann::json& tutorial = summary["tutorial"];
    // Starting from 1, the two completed steps leave 3 due. Step 0 is missing from the completed
    // list, which holds only what was done in this run.
    EXPECT_EQ(tutorial["due"], 3);
    ASSERT_EQ(tutorial["completed"].size(), 2u);
    EXPECT_EQ(tutorial["completed"][0]["step"], 1);
    EXPECT_NEAR(tutorial["completed"][0]["seconds"].get<double>(), 1.0, 1e-6);
    EXPECT_EQ(tutorial["completed"][1]["step"], 2);
    EXPECT_NEAR(tutorial["completed"][1]["seconds"].get<double>(), 1.5, 1e-6);
}

}  // namespace
