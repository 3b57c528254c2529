// What `--summary` tells about the grill and the shop.
#include <gtest/gtest.h>

#include "KitchenFixture.h"
#include "platform/report/RunSummary.h"

namespace emberwood::test {
namespace {

TEST_F(KitchenFixture, SummaryCountsTheGrillTheCounterAndTheQueue) {
    LoadCamp();
    // Long enough that neither raw piece turns into a cooked one while the frames below run.
    Manager().cookingTime = 1000;
    // The amounts differ (2 raw, 1 cooked, 4 on the counter, 3 boxes), so swapped fields would
    // show.
    Put(*Grill().rawMeatStacker, 2, 0, false);
    Put(*Grill().cookedMeatStacker, 1, 0, false);
    Put(*Counter().counterMeatStacker, 4, 1, false);
    for (int i = 0; i < 3; ++i) Counter().SpawnMoney();
    Frames(2);
    nlohmann::json summary = nlohmann::json::object();
    ember::RunSummary::Fill(summary);
    EXPECT_EQ(summary["kitchen"], (nlohmann::json{{"raw", 2}, {"cooking", 0}, {"cooked", 1}}));
    // Nothing here opens the queue, so served and queue stay 0.
    EXPECT_EQ(summary["shop"],
              (nlohmann::json{{"counterMeat", 4}, {"moneyBoxes", 3}, {"served", 0}, {"queue", 0}}));
}

}  // namespace
}  // namespace emberwood::test
