/*
 * Plays the whole application headless and checks what comes out: the JSON summary, the log lines,
 * the analytics file, the error stream and the exit code. Each test fills a RunOptions and hands
 * it to Run when the game should play, or to RunRefused when it should stop before playing.
 * Progress passes from one run to the next only through the save file, so tests that need it give
 * both runs the same path.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <sstream>
#include <utility>

#include "app/AppRunFixture.h"
#include "app/Application.h"
#include "platform/TempDir.h"
#include "platform/log/Log.h"
#include "platform/storage/PersistentStore.h"

using namespace ember;

namespace {

class GameRun : public test::AppRunFixture {
  protected:
    // Runs the game headless and returns the summary line it prints.
    nlohmann::json Run(RunOptions o, int expectedCode = 0) {
        o.headless = true;
        nlohmann::json summary;
        // A wrong exit code is reported with the captured error text but does not stop the test,
        // so the summary is still returned and its own checks run too.
        EXPECT_EQ(AppRunFixture::Run(o, &summary), expectedCode) << stderrText;
        EXPECT_FALSE(summary.is_discarded()) << stderrText;
        return summary;
    }
    // Runs the game headless where it must refuse to start: the exit code and what it printed on
    // the error stream.
    static std::pair<int, std::string> RunRefused(RunOptions o) {
        o.headless = true;
        testing::internal::CaptureStderr();
        // The temporary Application is destroyed at the end of this statement, before the capture
        // is read, so anything printed during its teardown is part of the text as well.
        int code = Application(o).Run();
        return {code, testing::internal::GetCapturedStderr()};
    }
    static std::vector<std::string> DesignIds(const std::string& analyticsFile) {
        std::istringstream in(TempDir::Read(analyticsFile));
        std::vector<std::string> ids;
        for (std::string line; std::getline(in, line);) {
            // With exceptions switched off, a line that is not valid JSON comes back as a
            // discarded value and is skipped below instead of ending the test with a throw.
            nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
            if (!j.is_discarded() && j.value("event", "") == "DesignEvent") ids.push_back(j.value("id", ""));
        }
        return ids;
    }
};

TEST_F(GameRun, AFreshRunStartsPlayLoadsTheGameAndReportsPlayTime) {
    RunOptions o;
    // At 60 frames a second this gives 130 * 60 = 7800 frames, long enough for play-time results 1
    // and 2 but not for 3.
    o.seconds = 130;
    o.savePath = dir.File("save.sqlite3");
    nlohmann::json summary = Run(o);
    EXPECT_EQ(log.Count("[ZarpoAnalitycs] - GameplayStarted Event Called!"), 1);
    EXPECT_EQ(log.Count("[GameAnalitycs] - PlayTimeReached Event Called! Result: 1"), 1);
    EXPECT_EQ(log.Count("[GameAnalitycs] - PlayTimeReached Event Called! Result: 2"), 1);
    EXPECT_FALSE(log.Contains("Result: 3"));
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
    EXPECT_TRUE(log.Texts(LogLevel::Warning).empty());
    // The whole list is compared, so an extra, missing or reordered design event fails here even
    // when the log counts above are right.
    EXPECT_EQ(DesignIds(dir.File("analytics.jsonl")),
              (std::vector<std::string>{"GameplayStarted", "TutorialStepStarted: 0", "PlayTimeReached: 1",
                                        "PlayTimeReached: 2"}));

    EXPECT_EQ(summary["scene"], 1);
    EXPECT_EQ(summary["frames"], 7800);
    EXPECT_DOUBLE_EQ(summary["seconds"].get<double>(), 130.0);
    EXPECT_EQ(summary["money"], 0);
    EXPECT_EQ(summary["resources"], nlohmann::json::array({0, 0}));
    EXPECT_DOUBLE_EQ(summary["capacity"].get<double>(), 10.0);
    EXPECT_DOUBLE_EQ(summary["damage"].get<double>(), 1.0);
    EXPECT_EQ(summary["upgradeLevels"], nlohmann::json::array({-1, -1, -1}));
    EXPECT_EQ(summary["levelReached"], 0);
    EXPECT_EQ(summary["tutorial"]["due"], 0);
    EXPECT_EQ(summary["tutorial"]["completed"], nlohmann::json::array());
}

TEST_F(GameRun, ASecondRunWithTheSameSaveRestoresTheMoney) {
    RunOptions gift;
    gift.seconds = 1;
    gift.savePath = dir.File("save.sqlite3");
    gift.sceneFile = EMBER_SOURCE_DIR "/tests/fixtures/scenes/core_money_gift.json";
    EXPECT_EQ(Run(gift)["money"], 100);
    EXPECT_TRUE(log.Texts(LogLevel::Warning).empty());

    RunOptions again;
    again.seconds = 3;
    // The same file but no scene file of its own: this run goes through the normal start, so the
    // 100 can only come from the save.
    again.savePath = gift.savePath;
    nlohmann::json summary = Run(again);
    EXPECT_EQ(summary["scene"], 1);
    EXPECT_EQ(summary["money"], 100);

    RunOptions fresh;
    fresh.seconds = 3;
    fresh.fresh = true;
    EXPECT_EQ(Run(fresh)["money"], 0);
}

TEST_F(GameRun, ASaveThatCannotBeKeptIsAnErrorOnlyWhenItWasAskedFor) {
    // A file where the save's folder should be: no store can be made below it.
    TempDir::Write(dir.Path() / "blocked", "x");
    RunOptions asked;
    asked.frames = 5;
    asked.savePath = (dir.Path() / "blocked" / "save.sqlite3").string();
    auto [code, err] = RunRefused(asked);
    EXPECT_EQ(code, 1);
    EXPECT_NE(
        err.find("emberwood: cannot open save file \"" + asked.savePath + "\": its folder cannot be made"),
        std::string::npos)
        << err;

    // Only the default location falls back to a run kept in memory, and says so.
    setenv("XDG_DATA_HOME", (dir.Path() / "blocked").c_str(), 1);
    RunOptions fallback;
    fallback.frames = 5;
    nlohmann::json summary = Run(fallback);
    // The environment belongs to the whole process, so it is restored before the checks: the
    // ASSERT below can leave the test early, and later tests would inherit the blocked folder.
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(summary["frames"], 5);
    auto errors = log.Texts(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("progress of this run is kept in memory only"), std::string::npos) << errors[0];
}

TEST_F(GameRun, ASecondCopyOnTheSameSaveIsRefusedAndTheFirstPlaysOn) {
    std::string path = dir.File("save.sqlite3");
    PersistentStore first(path);  // the copy that is already playing
    first.SetInt("moneyCount", 70);
    RunOptions second;
    second.frames = 5;
    second.savePath = path;
    auto [code, err] = RunRefused(second);
    EXPECT_EQ(code, 1);
    EXPECT_NE(err.find("emberwood: save file \"" + path +
                       "\" is in use: another running copy of the game is using it"),
              std::string::npos)
        << err;
    // The refused start must not have disturbed the store that was open first: it still takes
    // writes, reads them back and reports itself writable.
    first.SetInt("moneyCount", 71);
    EXPECT_EQ(first.GetInt("moneyCount", 0), 71);
    EXPECT_EQ(first.state(), PersistentStore::State::Writable);
}

TEST_F(GameRun, TheStartUpSceneAloneReportsNoGameState) {
    RunOptions o;
    // Ten frames end while scene 0 is still loaded, before the game scene has taken over.
    o.frames = 10;
    o.fresh = true;
    nlohmann::json summary = Run(o);
    EXPECT_EQ(summary["scene"], 0);
    // Asking with contains leaves the summary as it is, while [] on a missing key of a non-const
    // JSON object would insert a null.
    EXPECT_FALSE(summary.contains("money"));
    EXPECT_FALSE(summary.contains("damage"));
    EXPECT_FALSE(summary.contains("levelReached"));
}

}  // namespace
