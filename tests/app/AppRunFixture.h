#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "app/Application.h"
#include "platform/TempDir.h"
#include "platform/analytics/Analytics.h"
#include "platform/log/Log.h"
#include "platform/storage/PersistentStore.h"

namespace ember::test {

// Runs the whole game as `emberwood` would, with its output captured: the exit code, the
// summary line it printed and what went to the error stream.
class AppRunFixture : public ::testing::Test {
  protected:
    void SetUp() override { unsetenv("EMBER_DATA"); }
    void TearDown() override {
        Analytics::Reset();
        PersistentStore::SetActive(nullptr);
    }
    // Runs the game with `o` and returns its exit code; `summary` gets the summary line.
    int Run(RunOptions o, nlohmann::json* summary = nullptr) {
        o.summary = true;
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        int code = Application(o).Run();
        std::string out = testing::internal::GetCapturedStdout();
        stderrText = testing::internal::GetCapturedStderr();
        std::istringstream lines(out);
        std::string last;
        for (std::string line; std::getline(lines, line);)
            if (!line.empty() && line[0] == '{') last = line;
        if (summary) *summary = nlohmann::json::parse(last, nullptr, false);
        return code;
    }
    // Replays the recording `file` up to each of `frames` and expects the state a live run
    // (`live` for that many frames) reaches there.
    void ExpectReplaysMatchLiveRuns(const std::string& file, const std::function<RunOptions(int)>& live,
                                    std::initializer_list<int> frames) {
        for (int n : frames) {
            nlohmann::json played, replayed;
            ASSERT_EQ(Run(live(n), &played), 0) << stderrText;
            RunOptions rep;
            rep.replay = file;
            rep.frames = n;
            ASSERT_EQ(Run(rep, &replayed), 0) << stderrText;
            EXPECT_EQ(replayed["frames"], n);
            EXPECT_EQ(replayed["stateHash"], played["stateHash"]) << "at frame " << n;
        }
    }
    LogCapture log;
    TempDir dir;
    std::string stderrText;
};

}  // namespace ember::test
