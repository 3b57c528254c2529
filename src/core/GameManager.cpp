#include "core/GameManager.h"

#include <string>

#include "analytics/ZarpoEventsManager.h"
#include "core/SaveSystemManager.h"
#include "platform/input/Keyboard.h"
#include "platform/log/Log.h"
#include "platform/scene/World.h"
#include "player/PlayerController.h"

namespace emberwood {

using ember::Log;

GameManager* GameManager::instance = nullptr;

EMBER_DEFINE_TYPE(GameManager)
void GameManager::Reflect(ember::Reflector<GameManager>& r) {
    r.Field("defColor", &GameManager::defColor)
        .Field("inRangeColor", &GameManager::inRangeColor)
        .Field("damageFlashTime", &GameManager::damageFlashTime)
        .Field("animalDeathForce", &GameManager::animalDeathForce)
        .Field("animalDeathForceUp", &GameManager::animalDeathForceUp)
        .Field("arrowInAnimalTime", &GameManager::arrowInAnimalTime)
        .Field("cookingTime", &GameManager::cookingTime)
        .Field("timeBeforeMeatFlip", &GameManager::timeBeforeMeatFlip)
        .Field("cookedMeatMaterialChangeAfterTime", &GameManager::cookedMeatMaterialChangeAfterTime)
        .Field("editMode", &GameManager::editMode)
        .Field("resourcesManager", &GameManager::resourcesManager)
        .Field("movementManager", &GameManager::movementManager)
        .Field("constructionManager", &GameManager::constructionManager)
        .Field("exchangeBuildingManager", &GameManager::exchangeBuildingManager)
        .Field("hapticManager", &GameManager::hapticManager)
        .Field("audioManager", &GameManager::audioManager)
        .Field("VFX_Manager", &GameManager::VFX_Manager)
        .Field("upgradeStats", &GameManager::upgradeStats)
        .Method("UpdateMoneyBy_100", &GameManager::UpdateMoneyBy_100)
        .Method("UpdateMoneyBy_1000", &GameManager::UpdateMoneyBy_1000)
        .Method("UpdateMoneyBy_10000", &GameManager::UpdateMoneyBy_10000);
}

GameManager::~GameManager() {
    if (instance == this) instance = nullptr;
}

void GameManager::Awake() {
    instance = this;
}

void GameManager::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void GameManager::Start() {
    LoadUpgradesValues();
    audioManager.SetupSources(gameObject());
    if (ZarpoEventsManager::instance) ZarpoEventsManager::instance->StartPlayTimeForAnalytics();
    resourcesManager.maxCapacity = SaveSystemManager::LoadField("maxCapacity", resourcesManager.maxCapacity);
    if (PlayerController* player = PlayerController::instance) {
        player->damage = SaveSystemManager::LoadField("damage", player->damage);
    } else {
        Log::Warning("GameManager: no PlayerController in the scene; the shot damage is not restored");
    }
    ApplyUpgradeLevels();
}

void GameManager::LoadUpgradesValues() {
    if (upgradeStats.size() < 3)
        Log::Error("GameManager: upgradeStats holds " + std::to_string(upgradeStats.size()) +
                   " records; the game needs three (shot damage, carrying capacity, helper hunters)");
    for (UpgradeStats& upgrade : upgradeStats)
        upgrade.upgradeIndex =
            SaveSystemManager::LoadField(upgrade.name + "upgradeIndex", upgrade.upgradeIndex,
                                         {-1, static_cast<double>(upgrade.prices.size()) - 1});
}

int GameManager::UpgradeLevel(int position) const {
    if (position < 0 || position >= static_cast<int>(upgradeStats.size())) return -1;
    return upgradeStats[position].upgradeIndex;
}

// Shows the bow model of the stored damage level and the range volume of the stored helper
// level; a level of -1 leaves the scene as it is.
void GameManager::ApplyUpgradeLevels() {
    PlayerController* player = PlayerController::instance;
    if (!player) return;
    const int damageLevel = UpgradeLevel(kDamageUpgrade);
    if (damageLevel >= 0) {
        if (damageLevel >= static_cast<int>(player->bowUpgrades.size()))
            Log::Error("GameManager: damage level " + std::to_string(damageLevel) +
                       " has no bow model (the player has " + std::to_string(player->bowUpgrades.size()) +
                       ")");
        for (std::size_t i = 0; i < player->bowUpgrades.size(); ++i)
            if (ember::GameObject* bow = player->bowUpgrades[i].Get())
                bow->SetActive(static_cast<int>(i) == damageLevel);
    }
    const int hunterLevel = UpgradeLevel(kHunterUpgrade);
    if (hunterLevel >= 0) {
        if (hunterLevel >= static_cast<int>(player->ranges.size()))
            Log::Error("GameManager: helper level " + std::to_string(hunterLevel) +
                       " has no range volume (the player has " + std::to_string(player->ranges.size()) + ")");
        for (int i = 0; i <= hunterLevel && i < static_cast<int>(player->ranges.size()); ++i)
            if (ember::GameObject* range = player->ranges[i].Get()) range->SetActive(i == hunterLevel);
    }
}

void GameManager::Update() {
    using ember::Key;
    using ember::Keyboard;
    ember::World& world = gameObject().world();
    const int active = world.activeSceneIndex();
    if (Keyboard::GetKeyDown(Key::R)) LoadSceneIfListed(active);
    if (Keyboard::GetKeyDown(Key::K)) LoadSceneIfListed(active + 1);
    if (Keyboard::GetKeyDown(Key::L)) LoadSceneIfListed(1);
}

// K on the last scene would ask for a scene the list does not have; that is refused with a
// warning instead of ending the run.
void GameManager::LoadSceneIfListed(int index) {
    ember::World& world = gameObject().world();
    if (index < 0 || index >= world.sceneCount()) {
        Log::Warning("GameManager: the scene list has no scene " + std::to_string(index));
        return;
    }
    world.LoadScene(index);
}

}  // namespace emberwood
