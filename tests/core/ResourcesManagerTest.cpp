#include <gtest/gtest.h>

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
