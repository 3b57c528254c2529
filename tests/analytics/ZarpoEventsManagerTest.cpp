/*
 * Checks what the analytics bridge sends and logs, and that one bridge with one play-time series
 * lasts across scene loads. A recorder stands in for the back ends and writes its calls to the
 * same log as the bridge, so a single list proves both content and order. The later tests load a
 * startup scene followed by a game scene and count frames at 60 per second to reach the minute
 * marks.
 */
#include <gtest/gtest.h>

#include <functional>

#include "analytics/ZarpoEventsManager.h"
#include "core/GameController.h"
#include "core/GameManager.h"
#include "core/GameWorldFixture.h"

using namespace emberwood;
using ember::AnalyticsBackEnd;
using ember::AnalyticsEvent;
using ember::Key;
using emberwood::test::GameWorldFixture;

namespace {

// Writes a log line for every back-end call, so one list shows calls and log lines in order.
class LoggingRecorder : public ember::AnalyticsRecorder {
  protected:
    void Record(const AnalyticsEvent& event) override {
        // The base call keeps the recorder's own event list, which Count and DesignIds read; the
        // log line below comes on top of it.
        AnalyticsRecorder::Record(event);
        std::string line = "sdk " + event.name;
        // Step and id appear when the event has them: a step of 3 gives "sdk TutorialStepStarted
        // 3", an id gives a quoted text after the call's name.
        if (event.step) line += " " + std::to_string(*event.step);
        if (!event.id.empty()) line += " \"" + event.id + "\"";
        ember::Log::Info(line);
    }
};

class AnalyticsBridge : public GameWorldFixture {
  protected:
    void SetUp() override {
        GameWorldFixture::SetUp();
        analytics = std::make_shared<LoggingRecorder>();
        // The same recorder fills both back-end slots, so calls to either one land in one list.
        ember::Analytics::Install(analytics, analytics);
    }
    std::vector<std::string> DesignIds() const { return analytics->DesignEventIds(); }
    int Count(const std::string& callName) const {
        int n = 0;
        // The comparison adds 1 for a match and 0 otherwise.
        for (const AnalyticsEvent& e : analytics->Events()) n += e.name == callName;
        return n;
    }
};

TEST_F(AnalyticsBridge, EachReportCallsItsBackEndsAndLogsInOrder) {
    MakeWorld({});
    // The level index 2 set here is what the "LevelReached: 2" lines below report.
    world->CreateObject("Level")->AddComponent<GameController>()->levelIndex = 2;
    auto* bridge = world->CreateObject("Analytics")->AddComponent<ZarpoEventsManager>();
    ASSERT_EQ(ZarpoEventsManager::instance, bridge);

    struct Case {
        std::function<void()> call;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {[&] { bridge->CallGameplayStarted(); },
         {"sdk GameplayStarted", "[ZarpoAnalitycs] - GameplayStarted Event Called!",
          "sdk DesignEvent \"GameplayStarted\"", "[GameAnalitycs] - GameplayStarted Event Called!"}},
        {[&] { bridge->CallTutorialStepStarted(3); },
         {"sdk TutorialStepStarted 3", "[ZarpoAnalitycs] - TutorialStepStarted Event Called! Result: 3",
          "sdk DesignEvent \"TutorialStepStarted: 3\"",
          "[GameAnalitycs] - TutorialStepStarted Event Called! Result: 3"}},
        // The publisher hears only that a step was completed, not which.
        {[&] { bridge->CallTutorialStepCompleted(4); },
         {"sdk TutorialStepCompleted", "[ZarpoAnalitycs] - TutorialStepCompleted Event Called!",
          "sdk DesignEvent \"TutorialStepCompleted: 4\"",
          "[GameAnalitycs] - TutorialStepCompleted Event Called!"}},
        {[&] { bridge->CallProgressionEvent(); },
         {"sdk DesignEvent \"LevelReached: 2\"", "[GameAnalitycs] - LevelReached Event Called! Result: 2"}},
        {[&] { bridge->CustomEvent("Hogs", 3); },
         {"sdk DesignEvent \"Hogs3\"", "[GameAnalitycs] - Hogs Event Called! Result: 3"}},
        {[&] { bridge->CustomEvent("Rate", 2.5f); },
         {"sdk DesignEvent \"Rate2.5\"", "[GameAnalitycs] - Rate Event Called! Result: 2.5"}},
        {[&] { bridge->CustomEvent("Biome", std::string("Tundra")); },
         {"sdk DesignEvent \"BiomeTundra\"", "[GameAnalitycs] - Biome Event Called! Result: Tundra"}},
        {[&] { bridge->CustomEvent("Plain"); },
         {"sdk DesignEvent \"Plain\"", "[GameAnalitycs] - Plain Event Called! Result: "}},
    };
    for (const Case& c : cases) {
        // Cleared per case because the whole list is compared: an extra, lost or reordered line
        // fails the case.
        log.Clear();
        c.call();
        EXPECT_EQ(Infos(), c.lines);
    }
    // Bound by name in the scene data, the level report works the same.
    log.Clear();
    ASSERT_TRUE(ember::CallMethod(*bridge, "CallProgressionEvent"));
    EXPECT_EQ(Infos().back(), "[GameAnalitycs] - LevelReached Event Called! Result: 2");
}

TEST_F(AnalyticsBridge, TheLevelReportNeedsAGameController) {
    MakeWorld({});
    auto* bridge = world->CreateObject("Analytics")->AddComponent<ZarpoEventsManager>();
    bridge->CallProgressionEvent();
    // With no controller to take the level from, nothing is sent and one warning is logged.
    EXPECT_EQ(DesignIds(), std::vector<std::string>{});
    EXPECT_EQ(Warnings().size(), 1u);
}

TEST_F(AnalyticsBridge, OneBridgeSurvivesEverySceneAndASecondRemovesItself) {
    MakeWorld({"core_startup.json", "core_game_with_bridge.json"});
    ASSERT_TRUE(world->LoadSceneNow(0));
    ember::ObjectId first = ZarpoEventsManager::instance->Id();
    // Long enough for the splash to load the game scene, which brings a second bridge. The id
    // saved above shows that the first one is the survivor.
    Frames(62);
    ASSERT_EQ(world->activeSceneIndex(), 1);
    auto bridges = world->FindObjectsOfType<ZarpoEventsManager>();
    ASSERT_EQ(bridges.size(), 1u);
    EXPECT_EQ(bridges[0]->Id(), first);
    EXPECT_EQ(ZarpoEventsManager::instance->Id(), first);
    // Counted over both scenes, so a second bridge that reported before removing itself would show
    // up here.
    EXPECT_EQ(Count("Initialize"), 1);
    EXPECT_EQ(Count("GameplayStarted"), 1);
    EXPECT_TRUE(ZarpoEventsManager::instance->playtimeProgressionStarted);
}

TEST_F(AnalyticsBridge, ThreeReloadsOfTheGameSceneKeepOnePlayTimeSeries) {
    MakeWorld({"core_startup.json", "core_game.json"});
    ASSERT_TRUE(world->LoadSceneNow(0));
    // The splash loads the game scene after frame 61; the game manager starts the series in
    // frame 62, so a minute of real time has passed at frame 3662.
    Frames(62);
    // A reload round takes 601 frames, 600 plus the one of the key press, so three rounds end at
    // frame 62 + 1803 = 1865.
    for (int reload = 0; reload < 3; ++reload) {
        Frames(600);
        Press(Key::R);
    }
    // Runs 1795 frames, to frame 3660, two short of the minute mark: a series restarted by a
    // reload would be late, a doubled one would report twice.
    Frames(3662 - 62 - 3 * 601 - 2);
    EXPECT_EQ(DesignIds(), (std::vector<std::string>{"GameplayStarted"}));
    Frames(4);
    EXPECT_EQ(DesignIds(), (std::vector<std::string>{"GameplayStarted", "PlayTimeReached: 1"}));
    for (int reload = 0; reload < 3; ++reload) {
        Frames(600);
        Press(Key::R);
    }
    // Ends at frame 7800. The second minute falls at 3662 + 3600 = 7262 and a third would need
    // frame 10862, so exactly two reports are due.
    Frames(7800 - 3664 - 3 * 601);
    EXPECT_EQ(world->activeSceneIndex(), 1);
    EXPECT_EQ(DesignIds(),
              (std::vector<std::string>{"GameplayStarted", "PlayTimeReached: 1", "PlayTimeReached: 2"}));
    EXPECT_EQ(log.Count("[GameAnalitycs] - PlayTimeReached Event Called! Result: 1"), 1);
    EXPECT_EQ(log.Count("[GameAnalitycs] - PlayTimeReached Event Called! Result: 2"), 1);
    EXPECT_EQ(ZarpoEventsManager::instance->playTimeMinutes(), 2);
}

TEST_F(AnalyticsBridge, WithoutABridgeNothingIsReportedAndTheGameRunsTheSame) {
    MakeWorld({"core_startup_bare.json", "core_game.json"});
    ASSERT_TRUE(world->LoadSceneNow(0));
    // The same length as the run with reloads, so two minute marks pass without a report.
    Frames(7800);
    EXPECT_EQ(world->activeSceneIndex(), 1);
    ASSERT_NE(GameManager::instance, nullptr);
    EXPECT_EQ(GameManager::instance->resourcesManager.moneyCount, 25);
    // The splash initialises the back end itself; nothing is sent.
    ASSERT_EQ(analytics->Events().size(), 1u);
    EXPECT_EQ(analytics->Events()[0].name, "Initialize");
    // This spelling is the one in the bridge's log prefixes, so the check covers both of them.
    EXPECT_FALSE(log.Contains("Analitycs"));
}

}  // namespace
