/*
 * Holds the game-wide settings and loads the saved upgrade levels and carrying capacity at start.
 * Once these are in place, Start runs the startup hooks, through which other subsystems act on the
 * loaded values. UpgradeLevel then answers queries about the levels by position, and Update turns
 * key presses into scene loads that pass through one range check.
 */
#include "core/GameManager.h"

#include <string>

#include "core/SaveSystemManager.h"
#include "core/StartupHooks.h"
#include "platform/input/Keyboard.h"
#include "platform/log/Log.h"
#include "platform/scene/World.h"

namespace emberwood {

using ember::Log;

EMBER_DEFINE_TYPE(GameManager)
void GameManager::Reflect(ember::Reflector<GameManager>& r) {
    // The manager records are registered here as whole fields; constructionManager and
    // exchangeBuildingManager, for instance, list their own members in their own Reflect.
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

void GameManager::Start() {
    // Levels and capacity are loaded before the hooks run at the end, since the hooks show what
    // the stored levels grant.
    LoadUpgradesValues();
    audioManager.SetupSources(gameObject());
    resourcesManager.maxCapacity = SaveSystemManager::LoadField("maxCapacity", resourcesManager.maxCapacity);
    // The play-time report, the shot damage and what the stored levels show (bow models, range
    // volumes, helpers) belong to the subsystems that own them.
    StartupHooks::Run(StartupHooks::Moment::GameStart);
}

void GameManager::LoadUpgradesValues() {
    if (upgradeStats.size() < 3)
        Log::Error("GameManager: upgradeStats holds " + std::to_string(upgradeStats.size()) +
                   " records; the game needs three (shot damage, carrying capacity, helper hunters)");
    // The key is the record's name followed by "upgradeIndex", so two records with the same name
    // would share one stored level. The bounds run from -1 to the last price: four prices give -1
    // to 3. The size is cast to double before 1 is taken off, so an empty price list gives -1
    // instead of wrapping round as an unsigned number.
    for (UpgradeStats& upgrade : upgradeStats)
        upgrade.upgradeIndex =
            SaveSystemManager::LoadField(upgrade.name + "upgradeIndex", upgrade.upgradeIndex,
                                         {-1, static_cast<double>(upgrade.prices.size()) - 1});
}

// A position outside the list reads as -1, the same value as the lowest bound of a stored level,
// so callers can ask for a record that is not there.
int GameManager::UpgradeLevel(int position) const {
    if (position < 0 || position >= static_cast<int>(upgradeStats.size())) return -1;
    return upgradeStats[position].upgradeIndex;
}

void GameManager::Update() {
    using ember::Key;
    using ember::Keyboard;
    ember::World& world = gameObject().world();
    // Read once before the key checks, so K counts from the scene that was active when this update
    // began.
    const int active = world.activeSceneIndex();
    if (Keyboard::GetKeyDown(Key::R)) LoadSceneIfListed(active);
    if (Keyboard::GetKeyDown(Key::K)) LoadSceneIfListed(active + 1);
    if (Keyboard::GetKeyDown(Key::L)) LoadSceneIfListed(1);
}

// K on the last scene would ask for a scene the list does not have; that is refused with a
// warning instead of ending the run.
void GameManager::LoadSceneIfListed(int index) {
    ember::World& world = gameObject().world();
    // Valid indices run from 0 to sceneCount - 1. With three scenes, K on scene 2 asks for 3 and
    // is refused; L is refused when the list has a single scene.
    EMBER_WARN_IF(index < 0 || index >= world.sceneCount(),
                  "GameManager: the scene list has no scene " + std::to_string(index));
    world.LoadScene(index);
}

}  // namespace emberwood
