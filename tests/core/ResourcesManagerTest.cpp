#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "GameWorldFixture.h"
#include "core/GameManager.h"
#include "platform/reflect/EventList.h"

using namespace emberwood;
using emberwood::test::GameWorldFixture;

namespace {

using MoneyAndResources = GameWorldFixture;

TEST_F(MoneyAndResources, EveryMoneyChangeIsWrittenThroughAtOnce) {
    LoadGame();
    ResourcesManager& resources = GameManager::instance->resourcesManager;
    for (int expected : {26, 27, 28}) {
        resources.UpdateMoneyCount(1);
        EXPECT_EQ(store().GetInt("moneyCount", -1), expected);
    }
    resources.UpdateMoneyCount(-30);  // no lower bound: the callers keep to what is there
    EXPECT_EQ(resources.moneyCount, -2);
    EXPECT_EQ(store().GetInt("moneyCount", 0), -2);
}

TEST_F(MoneyAndResources, ResourceCountsChangeByIndexAndAreNeverStored) {
    LoadGame();
    ResourcesManager& resources = GameManager::instance->resourcesManager;
    resources.UpdateResourceCount(4, 0);
    resources.UpdateResourceCount(-1, 1);
    EXPECT_EQ(resources.ResourceCount(0), 4);
    EXPECT_EQ(resources.ResourceCount(1), 2);
    EXPECT_FALSE(store().HasKey("RawMeat"));
    EXPECT_FALSE(store().HasKey("CookedMeat"));

    resources.UpdateResourceCount(1, 2);
    resources.UpdateResourceCount(1, -1);
    EXPECT_EQ(Errors(),
              (std::vector<std::string>{"ResourcesManager: no resource with index 2 (the list has 2)",
                                        "ResourcesManager: no resource with index -1 (the list has 2)"}));
    EXPECT_EQ(resources.ResourceCount(0), 4);
    EXPECT_EQ(resources.ResourceCount(1), 2);
}

TEST_F(MoneyAndResources, CountsStopAtTheIntLimitsInsteadOfWrapping) {
    constexpr int kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
    struct Case {
        int start;
        int add;
        int expected;
    };
    const Case cases[] = {
        {2147483600, 100, kMax}, {kMax, 1, kMax},      {kMax, kMax, kMax}, {-2147483600, -100, kMin},
        {kMin, -1, kMin},        {kMax, -1, kMax - 1}, {kMin, kMax, -1},
    };
    LoadGame();
    ResourcesManager& resources = GameManager::instance->resourcesManager;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + " + " + std::to_string(c.add));
        resources.moneyCount = c.start;
        resources.UpdateMoneyCount(c.add);
        EXPECT_EQ(resources.moneyCount, c.expected);
        EXPECT_EQ(store().GetInt("moneyCount", 0), c.expected);
        for (int index : {0, 1}) {
            resources.resourcesList[index].resourceCount = c.start;
            resources.UpdateResourceCount(c.add, index);
            EXPECT_EQ(resources.ResourceCount(index), c.expected);
        }
    }
}

TEST_F(MoneyAndResources, DebugMoneyCanBeBoundInTheSceneData) {
    LoadGame();
    ember::EventList buttons;
    for (const char* method : {"UpdateMoneyBy_100", "UpdateMoneyBy_1000", "UpdateMoneyBy_10000"})
        buttons.bindings.push_back({&GameManager::instance->gameObject(), "GameManager", method, {}});
    buttons.Invoke();
    EXPECT_EQ(GameManager::instance->resourcesManager.moneyCount, 25 + 11100);
    EXPECT_EQ(store().GetInt("moneyCount", 0), 11125);
}

}  // namespace
