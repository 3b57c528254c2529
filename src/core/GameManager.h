#pragma once
#include <vector>

#include "core/ConstructionManager.h"
#include "core/ExchangeBuildingManager.h"
#include "core/MovementManager.h"
#include "core/ResourcesManager.h"
#include "core/UpgradeStats.h"
#include "feedback/AudioManager.h"
#include "feedback/HapticManager.h"
#include "feedback/VFX_Manager.h"
#include "platform/math/Rgba8.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/SceneSingleton.h"

namespace emberwood {

// The game scene's tuning and feedback: every other object reads its values through
// GameManager::instance when it needs them. Before the first frame it restores the upgrade
// levels and the carrying capacity, starts the sounds, and runs the start hooks through which
// the subsystems restore the rest (the play-time report, the shot damage, the bow models and
// range volumes of the stored levels).
// Development keys: R reloads the scene, K loads the next one, L loads the game scene.
class GameManager : public ember::SceneSingleton<GameManager> {
    EMBER_COMPONENT(GameManager)
  public:
    // Upgrade positions in upgradeStats.
    static constexpr int kDamageUpgrade = 0;
    static constexpr int kCapacityUpgrade = 1;
    static constexpr int kHunterUpgrade = 2;

    ember::Rgba8 defColor;
    ember::Rgba8 inRangeColor;
    float damageFlashTime = 0;
    float animalDeathForce = 0;
    float animalDeathForceUp = 0;
    float arrowInAnimalTime = 0;
    float cookingTime = 0;
    float timeBeforeMeatFlip = 0;
    float cookedMeatMaterialChangeAfterTime = 0;
    bool editMode = false;
    ResourcesManager resourcesManager;
    MovementManager movementManager;
    ConstructionManager constructionManager;
    ExchangeBuildingManager exchangeBuildingManager;
    HapticManager hapticManager;
    AudioManager audioManager;
    ::emberwood::VFX_Manager VFX_Manager;
    std::vector<UpgradeStats> upgradeStats;  // 0 shot damage, 1 carrying capacity, 2 helper hunters
    void Start() override;
    void Update() override;

    // The level of the upgrade at `position`; -1 (never bought) when the list is too short.
    int UpgradeLevel(int position) const;

  private:
    void LoadUpgradesValues();
    void LoadSceneIfListed(int index);
    // Debug money, for buttons in the scene data.
    void UpdateMoneyBy_100() { resourcesManager.UpdateMoneyBy_100(); }
    void UpdateMoneyBy_1000() { resourcesManager.UpdateMoneyBy_1000(); }
    void UpdateMoneyBy_10000() { resourcesManager.UpdateMoneyBy_10000(); }
};

}  // namespace emberwood
