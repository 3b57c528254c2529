#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "AppRunFixture.h"

using namespace ember;

namespace {

class Autoplay : public ember::test::AppRunFixture {
  protected:
    static RunOptions Autopilot() {
        RunOptions o;
        o.headless = true;
        o.fresh = true;
        o.autoplay = true;
        o.seed = 3;
        return o;
    }
};

// From a fresh store the autopilot plays the tutorial through, builds the first bridge and
// buys an upgrade, only by touching the screen. Game time runs four times faster than the
// waits a player watches (payments, spots filling up), which the game keeps in real time.
TEST_F(Autoplay, FinishesTheTutorialBuildsABridgeAndBuysAnUpgrade) {
    RunOptions o = Autopilot();
    o.timeScale = 4;
    o.seconds = 420;
    nlohmann::json summary;
    ASSERT_EQ(Run(o, &summary), 0) << stderrText;
    ASSERT_FALSE(summary.is_discarded()) << stderrText;
    EXPECT_EQ(summary["tutorial"]["due"], 11) << summary["tutorial"].dump();
    EXPECT_EQ(summary["tutorial"]["completed"].size(), 11u);
    bool bridge = false;
    for (const auto& site : summary["sites"])
        if (site["name"].get<std::string>().rfind("Bridge", 0) == 0 && site["built"].get<bool>())
            bridge = true;
    EXPECT_TRUE(bridge) << summary["sites"].dump();
    int bought = 0;
    for (const auto& level : summary["upgradeLevels"]) bought += level.get<int>() + 1;
    EXPECT_GE(bought, 1) << summary["upgradeLevels"].dump();
}

// An autopilot run recorded replays to the same state wherever the replay is cut, and to the
// recorded end; the run did move the game along.
TEST_F(Autoplay, ARecordedRunReplaysToTheSameStates) {
    const std::string file = dir.File("autoplay.input");
    RunOptions rec = Autopilot();
    rec.frames = 900;
    rec.record = file;
    nlohmann::json recorded;
    ASSERT_EQ(Run(rec, &recorded), 0) << stderrText;
    EXPECT_GE(recorded["tutorial"]["completed"].size(), 2u) << "the run got into the tutorial";
    EXPECT_NE(TempDir::Read(file).find("\ndown 1 1 "), std::string::npos)
        << "the thumb went down on the stick";

    ExpectReplaysMatchLiveRuns(file,
                               [](int frames) {
                                   RunOptions live = Autopilot();
                                   live.frames = frames;
                                   return live;
                               },
                               {150, 500, 900});
    RunOptions whole;
    whole.replay = file;
    nlohmann::json end;
    ASSERT_EQ(Run(whole, &end), 0) << stderrText;
    EXPECT_EQ(end["stateHash"], recorded["stateHash"]);
}

// The autopilot plays or a recording does, not both at once.
TEST_F(Autoplay, RefusesToPlayOverAReplay) {
    RunOptions o = Autopilot();
    o.replay = dir.File("any.input");
    EXPECT_EQ(Run(o), 2);
    EXPECT_NE(stderrText.find("--autoplay and --replay cannot be used together"), std::string::npos)
        << stderrText;
}

}  // namespace
