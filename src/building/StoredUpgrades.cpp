/*
 * Brings the upgrade levels held by the game manager into a range the scene can show, then
 * activates the helpers the hunter level stands for. LastLevel works out the upper bound from the
 * price list and, for two upgrades, from what the player and the controller hold; ApplyAtStart
 * clamps each record to it in place. The clamp has to come first, because the helper part asks the
 * manager for the hunter level afterwards.
 */
#include "building/StoredUpgrades.h"

#include <algorithm>
#include <string>

#include "core/GameController.h"
#include "core/GameManager.h"
#include "platform/log/Log.h"
#include "player/PlayerController.h"

namespace emberwood {

int StoredUpgrades::LastLevel(int position) {
    const GameManager* manager = GameManager::instance;
    if (!manager || position < 0 || position >= static_cast<int>(manager->upgradeStats.size())) return -1;
    // Level k is reached by purchase k, so a record of n prices ends at level n - 1.
    int last = static_cast<int>(manager->upgradeStats[position].prices.size()) - 1;
    const PlayerController* player = PlayerController::instance;
    const GameController* controller = GameController::instance;
    if (position == GameManager::kDamageUpgrade && player)
        last = std::min(last, static_cast<int>(player->bowUpgrades.size()) - 1);
    // The shortest list wins: with 4 prices, 3 ranges and 2 helper slots the result is min(3, 2,
    // 1) = 1.
    if (position == GameManager::kHunterUpgrade) {
        if (player) last = std::min(last, static_cast<int>(player->ranges.size()) - 1);
        if (controller) last = std::min(last, static_cast<int>(controller->playerHelpers.size()) - 1);
    }
    return std::max(last, -1);
}

void StoredUpgrades::ApplyAtStart() {
    GameManager* manager = GameManager::instance;
    if (!manager) return;
    for (int position = 0; position < static_cast<int>(manager->upgradeStats.size()); ++position) {
        UpgradeStats& record = manager->upgradeStats[position];
        const int last = LastLevel(position);
        // With last = 2 a stored 5 becomes 2 and a stored -4 becomes -1. LastLevel never returns
        // less than -1, so the bounds are in the order std::clamp requires.
        const int kept = std::clamp(record.upgradeIndex, -1, last);
        if (kept != record.upgradeIndex)
            ember::Log::Error("GameManager: stored " + record.name + " level " +
                              std::to_string(record.upgradeIndex) + " is outside -1.." +
                              std::to_string(last) + "; using " + std::to_string(kept));
        record.upgradeIndex = kept;
    }
    const int hired = manager->UpgradeLevel(GameManager::kHunterUpgrade);
    const GameController* controller = GameController::instance;
    if (!controller) return;
    // Slot i belongs to level i: level 1 activates slots 0 and 1, level -1 none.
    for (int i = 0; i <= hired && i < static_cast<int>(controller->playerHelpers.size()); ++i)
        if (ember::GameObject* helper = controller->playerHelpers[i].Get()) {
            helper->SetActive(true);
            helper->transform().SetParent(nullptr, true);
        }
}

}  // namespace emberwood
