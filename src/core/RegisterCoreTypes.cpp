/*
 * Registers the core types by calling StaticType on each, then the run summary. The scene loader
 * learns of these types through this list, so a new core behaviour or record needs its own line in
 * it.
 */
#include "core/RegisterCoreTypes.h"

#include "core/ConstructionManager.h"
#include "core/ConstructionSite.h"
#include "core/CoreSummary.h"
#include "core/ExchangeBuildingManager.h"
#include "core/GameController.h"
#include "core/GameManager.h"
#include "core/InGamePanel.h"
#include "core/MaterialHudBox.h"
#include "core/MovementManager.h"
#include "core/ResourceStat.h"
#include "core/ResourcesManager.h"
#include "core/SettingsPanel.h"
#include "core/SplashScreenController.h"
#include "core/UIController.h"
#include "core/UpgradeStats.h"

namespace emberwood {

void RegisterCoreTypes() {
    // The records that GameManager holds, directly or in lists, come before GameManager itself.
    ResourceStat::StaticType();
    ResourcesManager::StaticType();
    MovementManager::StaticType();
    ConstructionManager::StaticType();
    ExchangeBuildingManager::StaticType();
    UpgradeStats::StaticType();
    GameManager::StaticType();
    GameController::StaticType();
    ConstructionSite::StaticType();
    SplashScreenController::StaticType();
    MaterialHudBox::StaticType();
    InGamePanel::StaticType();
    UIController::StaticType();
    SettingsPanel::StaticType();
    RegisterCoreSummary();
}

}  // namespace emberwood
