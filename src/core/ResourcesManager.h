#pragma once
#include <string_view>
#include <vector>

#include "core/ResourceStat.h"
#include "platform/reflect/TypeRegistry.h"

namespace emberwood {

// The player's money and resource counters. Every change goes through UpdateMoneyCount or
// UpdateResourceCount, which also refresh the HUD; money is written to the store on every
// change, resource counts never are.
//
// Beside the money the store keeps its books: "moneyEarned", all money that ever came in, and
// "moneySpent", all money that went out to something that keeps no count of its own (upgrades).
// Money paid into a building site is counted by the site ("...constructionHaveItems"). Each
// money change and its book entry are one write, so at every moment the save holds
//     moneyCount + money paid into sites + moneySpent = moneyEarned.
struct ResourcesManager {
    EMBER_RECORD(ResourcesManager)
  public:
    static constexpr const char* kMoneyKey = "moneyCount";
    static constexpr const char* kEarnedKey = "moneyEarned";
    static constexpr const char* kSpentKey = "moneySpent";

    int moneyCount = 0;
    float maxCapacity = 0;                    // raw-meat items the player may carry
    int helperCapacity = 0;                   // raw-meat items one hired helper may carry
    std::vector<ResourceStat> resourcesList;  // 0 raw meat, 1 cooked meat
    int moneyEarned = 0;                      // all money that came in ("moneyEarned")
    int moneySpent = 0;                       // all money spent on what keeps no count ("moneySpent")

    // Adds `value` (may be negative), shows the new count and stores it under "moneyCount",
    // with the money earned (a gain) or spent (a loss). Money and resource counts stop at the int
    // limits instead of wrapping around; the books count what the money really changed by.
    void UpdateMoneyCount(int value);
    // As UpdateMoneyCount, with `otherKey` = `otherValue` stored in the same write as the
    // money: for money that moves to or from something that is stored too (the counter's money
    // stack, a building site's paid amount), so a kill cannot store one side without the other.
    // Money that comes from it is earned; money that goes into it is counted there, not spent.
    void UpdateMoneyCountWith(int value, std::string_view otherKey, int otherValue);
    // Adds `value` to the count of resource `resourceIndex` and shows it. An index outside the
    // list is logged and changes nothing.
    void UpdateResourceCount(int value, int resourceIndex);
    // Restores money, its books and the resource counts from the store (the scene values are the
    // defaults) and shows them. A save from before the books were kept starts them with the money
    // it holds as earned and nothing spent. Run once, before the game scene's first frame.
    void SetUpResourcesSave();

    // Debug money, for buttons in the scene data.
    void UpdateMoneyBy_100() { UpdateMoneyCount(100); }
    void UpdateMoneyBy_1000() { UpdateMoneyCount(1000); }
    void UpdateMoneyBy_10000() { UpdateMoneyCount(10000); }

    // The count of resource `resourceIndex`; 0 outside the list.
    int ResourceCount(int resourceIndex) const;

  private:
    // Applies `value` to the money and its books and shows it; returns the real change.
    int ChangeMoney(int value, bool intoStoredCount);
    void SaveMoney();
};

}  // namespace emberwood
