#include "core/GameController.h"

#include "core/GameManager.h"
#include "core/SaveSystemManager.h"
#include "platform/log/Log.h"

namespace emberwood {

EMBER_DEFINE_TYPE(GameController)
void GameController::Reflect(ember::Reflector<GameController>& r) {
    r.Field("levelIndex", &GameController::levelIndex)
        .Field("moneyBoxPrefab", &GameController::moneyBoxPrefab)
        .Field("playerUpgradePoint", &GameController::playerUpgradePoint)
        .Field("upgradeBuilding", &GameController::upgradeBuilding)
        .Field("upgradePlace", &GameController::upgradePlace)
        .Field("playerHelpers", &GameController::playerHelpers);
}

void GameController::Start() {
    SetUpGame();
    levelIndex = SaveSystemManager::LoadField("levelIndex", levelIndex);
}

void GameController::SetUpGame() {
    EMBER_ERROR_IF(!GameManager::instance,
                   "GameController: no GameManager in the scene; money and resources are not restored");
    GameManager::instance->resourcesManager.SetUpResourcesSave();
}

}  // namespace emberwood
