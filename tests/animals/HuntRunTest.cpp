#include <gtest/gtest.h>

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/Application.h"
#include "platform/analytics/Analytics.h"
#include "platform/log/Log.h"
#include "platform/storage/PersistentStore.h"

namespace {

using namespace ember;

// The headless game walked by a held stick, read through its --summary line.
nlohmann::json RunHeadless(RunOptions o) {
    o.headless = true;
    o.summary = true;
    o.fresh = true;
    testing::internal::CaptureStdout();
    const int code = Application(o).Run();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(code, 0);
    std::istringstream lines(out);
    std::string last;
    for (std::string line; std::getline(lines, line);)
        if (!line.empty() && line[0] == '{') last = line;
    return nlohmann::json::parse(last, nullptr, false);
}

// The hunter walks slowly south-west from the middle of the island, through the hunting
// area's herd, to the shore: it shoots hogs on the way and walks over the meat they drop.
TEST(HuntRun, AWalkThroughTheHuntingAreaKillsHogsAndCarriesTheirMeat) {
    unsetenv("EMBER_DATA");
    LogCapture log;
    RunOptions o;
    o.seconds = 40;
    // A seed whose hogs spill meat onto the hunter's line (the draws of the whole world, the
    // camp's customers among them, decide where pieces fall).
    o.seed = 6;
    o.stick = std::make_pair(-0.15f, -0.15f);
    const nlohmann::json summary = RunHeadless(o);
    ASSERT_TRUE(summary.contains("hunt")) << summary.dump();
    EXPECT_GT(summary["hunt"]["killed"].get<int>(), 0);
    EXPECT_GT(summary["player"]["rawMeat"].get<int>(), 0);
    EXPECT_EQ(summary["resources"][0], summary["player"]["rawMeat"]);
    const auto at = summary["player"]["position"];
    EXPECT_LT(at[0].get<float>(), -3) << "ended in the south-west";
    EXPECT_LT(at[2].get<float>(), -3);
    EXPECT_TRUE(log.Texts(LogLevel::Error).empty());
    EXPECT_EQ(log.Texts(LogLevel::Warning), std::vector<std::string>{});
    Analytics::Reset();
    PersistentStore::SetActive(nullptr);
}

}  // namespace
