/*
 * Checks how money and carried resources change, what reaches the save store, and how the earned
 * and spent totals are kept in step with the money. The tests load a fixture scene, change counts
 * through ResourcesManager, then compare its fields with the values read straight from the store.
 * The store outlives a world, so loading the scene a second time acts as a restart on the same
 * save. Money is written at each change, while resource counts stay in memory.
 */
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
    // 28 - 30 = -2, which is both held and stored as it is.
    resources.UpdateMoneyCount(-30);  // no lower bound: the callers keep to what is there
    EXPECT_EQ(resources.moneyCount, -2);
    EXPECT_EQ(store().GetInt("moneyCount", 0), -2);
}

TEST_F(MoneyAndResources, ResourceCountsChangeByIndexAndAreNeverStored) {
    LoadGame();
    ResourcesManager& resources = GameManager::instance->resourcesManager;
    // The scene starts with 0 of resource 0 and 3 of resource 1, so these give 4 and 2.
    resources.UpdateResourceCount(4, 0);
    resources.UpdateResourceCount(-1, 1);
    EXPECT_EQ(resources.ResourceCount(0), 4);
    EXPECT_EQ(resources.ResourceCount(1), 2);
    EXPECT_FALSE(store().HasKey("RawMeat"));
    EXPECT_FALSE(store().HasKey("CookedMeat"));

    // One index just past the end and one below 0: each logs its own error line and leaves both
    // counts alone.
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
    // Rows with equal signs pass a limit and stop there: 2147483600 + 100 would be 53 above the
    // maximum of 2147483647. Rows with opposite signs cannot overflow and must come out exact, as
    // in kMin + kMax = -1.
    const Case cases[] = {
        {2147483600, 100, kMax}, {kMax, 1, kMax},      {kMax, kMax, kMax}, {-2147483600, -100, kMin},
        {kMin, -1, kMin},        {kMax, -1, kMax - 1}, {kMin, kMax, -1},
    };
    LoadGame();
    ResourcesManager& resources = GameManager::instance->resourcesManager;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + " + " + std::to_string(c.add));
        // The start value goes straight into the field, so the stored number checked below can
        // only have been written by the update itself.
        resources.moneyCount = c.start;
        resources.UpdateMoneyCount(c.add);
        EXPECT_EQ(resources.moneyCount, c.expected);
        EXPECT_EQ(store().GetInt("moneyCount", 0), c.expected);
        // Money paired with a stored count (a cash-in, a payment into a site) stops there too.
        resources.moneyCount = c.start;
        resources.UpdateMoneyCountWith(c.add, "MoneyCountExchange", 3);
        EXPECT_EQ(resources.moneyCount, c.expected);
        EXPECT_EQ(store().GetInt("moneyCount", 0), c.expected);
        for (int index : {0, 1}) {
            resources.resourcesList[index].resourceCount = c.start;
            resources.UpdateResourceCount(c.add, index);
            EXPECT_EQ(resources.ResourceCount(index), c.expected);
        }
    }
}

// The books beside the money: what came in is earned, what went to an upgrade is spent, what
// went into a site is the site's own count; after every step the save adds up.
TEST_F(MoneyAndResources, EveryMoneyChangeKeepsTheStoredBooksInBalance) {
    LoadGame();  // 25 money in the scene, nothing stored
    ResourcesManager& resources = GameManager::instance->resourcesManager;
    EXPECT_EQ(resources.moneyEarned, 25);
    EXPECT_EQ(resources.moneySpent, 0);
    struct Step {
        const char* what;
        int value;
        const char* pairedKey;  // null: no paired count
        int earned, spent;
    };
    // Starting from 25, the money runs 26, 31, 11, 5, 5. At the end 5 held + 20 paid into the site
    // + 6 spent = 31 earned. A payment with a paired key leaves both totals alone; the same kind
    // of decrease without a key counts as spent.
    const Step steps[] = {
        {"cash-in", 1, "MoneyCountExchange", 26, 0},
        {"tutorial bundle", 5, nullptr, 31, 0},
        {"payment into a site", -20, "Bridge_EastconstructionHaveItems", 31, 0},
        {"upgrade", -6, nullptr, 31, 6},
        {"payment of nothing", 0, "Bridge_EastconstructionHaveItems", 31, 6},
    };
    int paidIn = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        if (s.pairedKey) {
            // The value is negative, so subtracting it adds: 0 - (-20) = 20 paid in.
            if (s.value < 0) paidIn -= s.value;
            resources.UpdateMoneyCountWith(s.value, s.pairedKey, s.value < 0 ? paidIn : 0);
        } else {
            resources.UpdateMoneyCount(s.value);
        }
        EXPECT_EQ(store().GetInt("moneyEarned", -1), s.earned);
        EXPECT_EQ(store().GetInt("moneySpent", -1), s.spent);
        // The rule the save keeps after each step: money held, money paid into sites and money
        // spent add up to money earned.
        EXPECT_EQ(store().GetInt("moneyCount", -1) + paidIn + store().GetInt("moneySpent", -1),
                  store().GetInt("moneyEarned", -1));
    }
    // Money that saturates is booked for what it really changed by.
    resources.moneyCount = std::numeric_limits<int>::max() - 2;
    resources.moneyEarned = 0;
    // Only 2 of the 10 fit below the int maximum, so only 2 are booked as earned; booking all 10
    // would put the totals out of balance.
    resources.UpdateMoneyCount(10);
    EXPECT_EQ(store().GetInt("moneyEarned", -1), 2);
}

// The books come back on the next start; a save from before they were kept counts the money it
// holds as earned.
TEST_F(MoneyAndResources, TheBooksAreRestoredAndOldSavesStartThemFromTheMoney) {
    // Only the money is stored, with neither total beside it, as in an older save.
    store().SetInt("moneyCount", 40);
    LoadGame();
    ResourcesManager& resources = GameManager::instance->resourcesManager;
    EXPECT_EQ(resources.moneyEarned, 40);
    EXPECT_EQ(resources.moneySpent, 0);

    store().SetInt("moneyEarned", 90);
    store().SetInt("moneySpent", 50);
    LoadGame();
    // The manager is fetched again through the instance because the earlier reference points into
    // the world that the second LoadGame destroyed.
    EXPECT_EQ(GameManager::instance->resourcesManager.moneyEarned, 90);
    EXPECT_EQ(GameManager::instance->resourcesManager.moneySpent, 50);

    store().SetInt("moneySpent", -7);  // damaged: the default stands in
    LoadGame();
    EXPECT_EQ(GameManager::instance->resourcesManager.moneySpent, 0);
    EXPECT_EQ(
        Warnings(),
        (std::vector<std::string>{"Saved \"moneySpent\" is -7, outside 0 to 2147483647; using 0 instead"}));
}

TEST_F(MoneyAndResources, DebugMoneyCanBeBoundInTheSceneData) {
    LoadGame();
    ember::EventList buttons;
    for (const char* method : {"UpdateMoneyBy_100", "UpdateMoneyBy_1000", "UpdateMoneyBy_10000"})
        buttons.bindings.push_back({&GameManager::instance->gameObject(), "GameManager", method, {}});
    // The methods are found by component and method name, as a button in the scene data would call
    // them. All three run in one Invoke: 25 + 100 + 1000 + 10000 = 11125.
    buttons.Invoke();
    EXPECT_EQ(GameManager::instance->resourcesManager.moneyCount, 25 + 11100);
    EXPECT_EQ(store().GetInt("moneyCount", 0), 11125);
}

}  // namespace
