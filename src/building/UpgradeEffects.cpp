/*
 * Applies one purchase of each upgrade kind to the running game and stores the result. Each effect
 * gets its record from NextLevel, changes the player, the resources or the helpers, raises the
 * level by one and ends with SaveUpgrade, which reads the level from the record and so must come
 * after the raise. None of them looks at the price; that is left to the button that invokes them.
 */
#include "building/UpgradeEffects.h"

#include <string>

#include "core/GameController.h"
#include "core/GameManager.h"
#include "core/InGamePanel.h"
#include "core/SaveSystemManager.h"
#include "core/UIController.h"
#include "platform/log/Log.h"
#include "player/PlayerController.h"

namespace emberwood {

namespace {

// The record at `position` and the value its next purchase adds; null (logged) when the
// records or the value list are too short.
UpgradeStats* NextLevel(int position, float* added) {
    GameManager* manager = GameManager::instance;
    if (!manager || position >= static_cast<int>(manager->upgradeStats.size())) {
        ember::Log::Error("UpgradeEffects: no upgrade record " + std::to_string(position));
        return nullptr;
    }
    UpgradeStats& record = manager->upgradeStats[position];
    // Level -1 gives 0, so the first purchase adds values[0].
    const int next = record.upgradeIndex + 1;
    // A caller that passes null skips the value list, so the hunter record may have an empty one.
    if (added) {
        if (next < 0 || next >= static_cast<int>(record.values.size())) {
            ember::Log::Error("UpgradeEffects: " + record.name + " has no value for level " +
                              std::to_string(next));
            return nullptr;
        }
        *added = record.values[next];
    }
    // The level is not raised yet; the caller does that after its own checks. The pointer leads
    // into the manager's vector and holds only until that vector is resized.
    return &record;
}

void SetActive(const ember::Ref<ember::GameObject>& object, bool active) {
    if (ember::GameObject* o = object.Get()) o->SetActive(active);
}

}  // namespace

EMBER_DEFINE_TYPE(UpgradeEffects)
void UpgradeEffects::Reflect(ember::Reflector<UpgradeEffects>& r) {
    r.Method("Upgrade_Damage", &UpgradeEffects::Upgrade_Damage)
        .Method("Upgrade_Capacity", &UpgradeEffects::Upgrade_Capacity)
        .Method("Upgrade_Hunter", &UpgradeEffects::Upgrade_Hunter);
}

int UpgradeEffects::HelperCapacity(float maxCapacity, int helperSlots) {
    if (helperSlots <= 0) return 0;
    // The cast drops the fraction before the integer division: 25.9 over 4 slots is 25 / 4 = 6,
    // and a capacity of 3 over 4 slots gives 0.
    return static_cast<int>(maxCapacity) / helperSlots;
}

template <class T>
void UpgradeEffects::SaveUpgrade(int upgradeTypeIndex, T value) {
    // The manager is not tested here, so callers must have got a record from NextLevel first. The
    // store keys are built from the record's name: renaming a record loses its stored level, and
    // two records of one name would overwrite each other.
    const UpgradeStats& record = GameManager::instance->upgradeStats[upgradeTypeIndex];
    SaveSystemManager::SaveField(record.name + "upgradeIndex", record.upgradeIndex);
    SaveSystemManager::SaveField(record.name, value);
}

void UpgradeEffects::Upgrade_Damage() {
    float added = 0;
    UpgradeStats* record = NextLevel(GameManager::kDamageUpgrade, &added);
    PlayerController* player = PlayerController::instance;
    EMBER_ERROR_IF(!record || !player, "UpgradeEffects: the damage upgrade needs its record and the player");
    player->damage += added;
    SaveSystemManager::SaveField("damage", player->damage);
    // From here level is the new one: going from 0 to 1 shows bow 1 and hides bow 0, while the
    // first purchase reaches level 0 and has no earlier bow to hide.
    const int level = ++record->upgradeIndex;
    const int bows = static_cast<int>(player->bowUpgrades.size());
    if (level < bows) {
        SetActive(player->bowUpgrades[level], true);
        if (level > 0) SetActive(player->bowUpgrades[level - 1], false);
    } else {
        ember::Log::Warning("UpgradeEffects: damage level " + std::to_string(level) +
                            " has no bow model; the " + "last one stays");
    }
    SaveUpgrade(GameManager::kDamageUpgrade, player->damage);
}

void UpgradeEffects::Upgrade_Capacity() {
    float added = 0;
    UpgradeStats* record = NextLevel(GameManager::kCapacityUpgrade, &added);
    EMBER_ERROR_IF(!record, "UpgradeEffects: the capacity upgrade needs its record");
    ResourcesManager& resources = GameManager::instance->resourcesManager;
    resources.maxCapacity += added;
    const GameController* controller = GameController::instance;
    // Worked out after the raise so that helpers share the new total: 20 + 8 over 4 slots gives 7
    // each.
    resources.helperCapacity = HelperCapacity(
        resources.maxCapacity, controller ? static_cast<int>(controller->playerHelpers.size()) : 0);
    ++record->upgradeIndex;
    if (UIController::instance)
        if (InGamePanel* hud = UIController::instance->inGamePanel.Get()) hud->UpdateMaxCapacityText();
    SaveSystemManager::SaveField("maxCapacity", resources.maxCapacity);
    SaveUpgrade(GameManager::kCapacityUpgrade, resources.maxCapacity);
}

void UpgradeEffects::Upgrade_Hunter() {
    UpgradeStats* record = NextLevel(GameManager::kHunterUpgrade, nullptr);
    PlayerController* player = PlayerController::instance;
    GameController* controller = GameController::instance;
    EMBER_ERROR_IF(!record || !player || !controller,
                   "UpgradeEffects: the helper upgrade needs its record, the player and the game controller");
    const int level = record->upgradeIndex;
    const int next = level + 1;
    const int ranges = static_cast<int>(player->ranges.size());
    // At level -1 there is no earlier range to hide, so the first purchase only shows ranges[0].
    if (level >= 0 && level < ranges) SetActive(player->ranges[level], false);
    if (next < ranges) SetActive(player->ranges[next], true);
    // Slot n belongs to level n, the same mapping the start hook uses, so a restart brings back
    // the helpers hired here.
    if (next < static_cast<int>(controller->playerHelpers.size())) {
        if (ember::GameObject* helper = controller->playerHelpers[next].Get()) {
            helper->SetActive(true);
            helper->transform().SetParent(nullptr, true);
        }
    } else {
        ember::Log::Warning("UpgradeEffects: helper level " + std::to_string(next) +
                            " has no helper to hire");
    }
    record->upgradeIndex = next;
    // This upgrade has no running amount, so a plain 0 goes under its name; the level alone tells
    // how many helpers are hired.
    SaveUpgrade(GameManager::kHunterUpgrade, 0);
}

}  // namespace emberwood
