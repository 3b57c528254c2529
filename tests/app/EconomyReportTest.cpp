#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "app/EconomyReport.h"
#include "platform/TempDir.h"

using namespace ember;
using nlohmann::json;

namespace {

json Summary(int money, int due, bool bridgeBuilt, int damageLevel, int served = 0) {
    return {
        {"money", money},
        {"resources", {3, 1}},
        {"upgradeLevels", {damageLevel, -1, -1}},
        {"tutorial", {{"due", due}}},
        {"sites", {{{"name", "Counter"}, {"built", true}}, {{"name", "Bridge_1"}, {"built", bridgeBuilt}}}},
        {"shop", {{"served", served}}},
        {"counters", {{"meatHunted", 12}, {"meatCooked", 7}, {"meatSoldRaw", 2}, {"meatServed", 5}}}};
}

// A short run sampled frame by frame: money in and out add up, each step, site and upgrade is
// dated by the frame it appeared in, and a row is kept per simulated second.
TEST(EconomyReport, DatesWhatChangedAndAddsUpTheMoney) {
    EconomyReport report;
    report.Sample(Summary(0, 0, false, -1), 0.0);
    report.Sample(Summary(30, 1, false, -1), 0.5);    // step 0 done, 30 earned
    report.Sample(Summary(10, 3, false, 0), 1.25);    // two steps, damage bought for 20
    report.Sample(Summary(60, 3, false, 0, 2), 2.0);  // 50 earned, two served
    report.Sample(Summary(0, 3, true, 1), 2.5);       // bridge and damage 1 for 60 together

    const json totals = report.Totals();
    EXPECT_EQ(totals["money"], json({{"earned", 80}, {"spent", 80}, {"final", 0}}));
    EXPECT_EQ(totals["meat"], json({{"hunted", 12}, {"cooked", 7}, {"soldRaw", 2}, {"served", 5}}));
    EXPECT_EQ(totals["tutorialSteps"], json::parse(R"([{"what":"step 0","seconds":0.5},
        {"what":"step 1","seconds":1.25},{"what":"step 2","seconds":1.25}])"));
    EXPECT_EQ(totals["sitesBuilt"], json::parse(R"([{"what":"Bridge_1","seconds":2.5}])"));
    EXPECT_EQ(totals["upgradesBought"], json::parse(R"([{"what":"damage 0","seconds":1.25},
        {"what":"damage 1","seconds":2.5}])"));
    EXPECT_EQ(report.TimelineCsv(),
              "second,money,rawMeatCarried,cookedMeatCarried,customersServed\n"
              "0,0,3,1,0\n1,10,3,1,0\n2,60,3,1,2\n");
    const std::string svg = report.MoneySvg();
    EXPECT_NE(svg.find("<polyline"), std::string::npos);
    EXPECT_NE(svg.find(">Bridge_1</text>"), std::string::npos);

    TempDir dir;
    std::string error;
    ASSERT_TRUE(report.Write(dir.File("out"), error)) << error;
    EXPECT_EQ(json::parse(TempDir::Read(dir.File("out/report.json"))), totals);
    EXPECT_EQ(TempDir::Read(dir.File("out/timeline.csv")), report.TimelineCsv());
    EXPECT_FALSE(report.Write("/proc/no-such-place/report", error));
    EXPECT_NE(error.find("--report /proc/no-such-place/report"), std::string::npos) << error;
}

}  // namespace
