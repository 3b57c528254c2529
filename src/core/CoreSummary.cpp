/*
 * Reads the game's singletons each time the provider is called and copies their values into JSON,
 * so the result shows the state at that moment. Registration stores only the function.
 */
#include "core/CoreSummary.h"

#include "core/GameController.h"
#include "core/GameManager.h"
#include "platform/report/RunSummary.h"

namespace emberwood {

void FillCoreSummary(nlohmann::json& summary) {
    if (const GameManager* game = GameManager::instance) {
        const ResourcesManager& resources = game->resourcesManager;
        summary["money"] = resources.moneyCount;
        nlohmann::json counts = nlohmann::json::array();
        // The array keeps the order of resourcesList, so entry 0 is the count that
        // ResourceCount(0) trims against capacity.
        for (const ResourceStat& stat : resources.resourcesList) counts.push_back(stat.resourceCount);
        summary["resources"] = counts;
        summary["capacity"] = resources.maxCapacity;
        nlohmann::json levels = nlohmann::json::array();
        for (const UpgradeStats& upgrade : game->upgradeStats) levels.push_back(upgrade.upgradeIndex);
        summary["upgradeLevels"] = levels;
    }
    if (const GameController* controller = GameController::instance)
        summary["levelReached"] = controller->levelIndex;
}

void RegisterCoreSummary() {
    ember::RunSummary::SetProvider("game", FillCoreSummary);
}

}  // namespace emberwood
