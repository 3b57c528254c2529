#pragma once
#include <string>
#include <vector>

#include "platform/reflect/EventList.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/GameObject.h"

namespace emberwood {

// One upgrade of the upgrade building. Level -1 means never bought; after n purchases the level
// is n - 1. The next purchase costs prices[level + 1] and adds values[level + 1].
struct UpgradeStats {
    EMBER_RECORD(UpgradeStats)
  public:
    ember::EventList afterBuyUpgradeEvent;  // the upgrade's effect, run on purchase
    ember::Ref<ember::GameObject> upgradeIconPrefab;
    std::string name;  // shown on the button; stem of its store keys
    int upgradeIndex = -1;
    std::vector<int> prices;
    std::vector<float> values;
};

}  // namespace emberwood
