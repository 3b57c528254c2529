#pragma once
#include <string_view>
#include <vector>

#include "core/ResourceStat.h"
#include "platform/reflect/TypeRegistry.h"

namespace emberwood {

// The player's money and resource counters. Every change goes through UpdateMoneyCount or
// UpdateResourceCount, which also refresh the HUD; money is written to the store on every
// change, resource counts never are.
struct ResourcesManager {
    EMBER_RECORD(ResourcesManager)
  public:
    int moneyCount = 0;
    float maxCapacity = 0;                    // raw-meat items the player may carry
    int helperCapacity = 0;                   // raw-meat items one hired helper may carry
    std::vector<ResourceStat> resourcesList;  // 0 raw meat, 1 cooked meat

    // Adds `value` (may be negative), shows the new count and stores it under "moneyCount".
    // Money and resource counts stop at the int limits instead of wrapping around.
    void UpdateMoneyCount(int value);
    // As UpdateMoneyCount, with `otherKey` = `otherValue` stored in the same write as the
    // money: for money that moves to or from something that is stored too (the counter's money
    // stack, a building site's paid amount), so a kill cannot store one side without the other.
    void UpdateMoneyCountWith(int value, std::string_view otherKey, int otherValue);
    // Adds `value` to the count of resource `resourceIndex` and shows it. An index outside the
    // list is logged and changes nothing.
    void UpdateResourceCount(int value, int resourceIndex);
    // Restores money and the resource counts from the store (the scene values are the
    // defaults) and shows them. Run once, before the game scene's first frame.
    void SetUpResourcesSave();

    // Debug money, for buttons in the scene data.
    void UpdateMoneyBy_100() { UpdateMoneyCount(100); }
    void UpdateMoneyBy_1000() { UpdateMoneyCount(1000); }
    void UpdateMoneyBy_10000() { UpdateMoneyCount(10000); }

    // The count of resource `resourceIndex`; 0 outside the list.
    int ResourceCount(int resourceIndex) const;
};

}  // namespace emberwood
