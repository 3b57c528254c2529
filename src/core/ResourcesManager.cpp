/*
 * Applies changes to money and resource counts and shows the results on the HUD if there is one.
 * Both money updates first let ChangeMoney alter the count and its books in memory, then store
 * them in one batch. SetUpResourcesSave replaces the counts in memory with the stored ones, so it
 * has to run before the first change.
 */
#include "core/ResourcesManager.h"

#include <algorithm>
#include <string>

#include "core/SaveSystemManager.h"
#include "core/UIController.h"
#include "platform/log/Log.h"
#include "platform/math/Math.h"

namespace emberwood {

namespace {

// The HUD, when the scene has one.
InGamePanel* Hud() {
    return UIController::instance ? UIController::instance->inGamePanel.Get() : nullptr;
}

}  // namespace

EMBER_DEFINE_TYPE(ResourcesManager)
void ResourcesManager::Reflect(ember::Reflector<ResourcesManager>& r) {
    r.Field("moneyCount", &ResourcesManager::moneyCount)
        .Field("maxCapacity", &ResourcesManager::maxCapacity)
        .Field("helperCapacity", &ResourcesManager::helperCapacity)
        .Field("resourcesList", &ResourcesManager::resourcesList);
}

int ResourcesManager::ChangeMoney(int value, bool intoStoredCount) {
    const int before = moneyCount;
    moneyCount = ember::math::SaturatingAdd(moneyCount, value);
    // Saturation only shortens the change, so it is never larger than `value` and fits an int.
    const long long change = static_cast<long long>(moneyCount) - before;
    // With moneyCount at 2147483600, adding 100 stops at 2147483647, so only 47 is booked as
    // earned. A loss that goes into a stored count gets no book entry, because the receiver counts
    // it.
    if (change > 0)
        moneyEarned = ember::math::SaturatingAdd(moneyEarned, static_cast<int>(change));
    else if (change < 0 && !intoStoredCount)
        moneySpent = ember::math::SaturatingAdd(moneySpent, static_cast<int>(-change));
    if (InGamePanel* hud = Hud()) hud->UpdateMoneyCountTxt(moneyCount);
    return static_cast<int>(change);
}

void ResourcesManager::SaveMoney() {
    SaveSystemManager::SaveField(kMoneyKey, moneyCount);
    SaveSystemManager::SaveField(kEarnedKey, moneyEarned);
    SaveSystemManager::SaveField(kSpentKey, moneySpent);
}

void ResourcesManager::UpdateMoneyCount(int value) {
    ChangeMoney(value, false);
    // Lives until the end of the function, so the three writes of SaveMoney are committed as one.
    SaveSystemManager::Batch batch;
    SaveMoney();
}

void ResourcesManager::UpdateMoneyCountWith(int value, std::string_view otherKey, int otherValue) {
    ChangeMoney(value, true);
    SaveSystemManager::Batch batch;
    SaveSystemManager::SaveField(otherKey, otherValue);
    SaveMoney();
}

void ResourcesManager::UpdateResourceCount(int value, int resourceIndex) {
    EMBER_ERROR_IF(resourceIndex < 0 || resourceIndex >= static_cast<int>(resourcesList.size()),
                   "ResourcesManager: no resource with index " + std::to_string(resourceIndex) +
                       " (the list has " + std::to_string(resourcesList.size()) + ")");
    int& count = resourcesList[resourceIndex].resourceCount;
    count = ember::math::SaturatingAdd(count, value);
    if (InGamePanel* hud = Hud())
        hud->UpdateResourceCountTxt(resourcesList[resourceIndex].resourceCount, resourceIndex);
}

void ResourcesManager::SetUpResourcesSave() {
    InGamePanel* hud = Hud();
    moneyCount = SaveSystemManager::LoadField(kMoneyKey, moneyCount);
    // Needs moneyCount loaded first, as it is the default: a save with 250 money and no books
    // starts with 250 earned and 0 spent. The max keeps a negative scene value out of the books.
    moneyEarned = SaveSystemManager::LoadField(kEarnedKey, std::max(moneyCount, 0));
    moneySpent = SaveSystemManager::LoadField(kSpentKey, 0);
    if (hud) hud->UpdateMoneyCountTxt(moneyCount);
    for (std::size_t i = 0; i < resourcesList.size(); ++i) {
        ResourceStat& stat = resourcesList[i];
        // These keys are names from the scene data, so the range is passed here instead of relying
        // on the key table. A stored -5 falls outside it and gives the scene's count.
        stat.resourceCount = SaveSystemManager::LoadField(stat.resourceName, stat.resourceCount,
                                                          SaveSystemManager::kCountRange);
        if (hud) hud->UpdateResourceCountTxt(stat.resourceCount, static_cast<int>(i));
    }
}

int ResourcesManager::ResourceCount(int resourceIndex) const {
    // Unlike UpdateResourceCount, a bad index is not logged here.
    if (resourceIndex < 0 || resourceIndex >= static_cast<int>(resourcesList.size())) return 0;
    return resourcesList[resourceIndex].resourceCount;
}

}  // namespace emberwood
