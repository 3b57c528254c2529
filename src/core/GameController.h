#pragma once
#include <vector>

#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneSingleton.h"

namespace emberwood {

// The level's orchestrator. For now it restores money, the resource counts and the level
// reached before the first frame; the level's key objects and its level-wide routines grow on
// this class.
class GameController : public ember::SceneSingleton<GameController> {
    EMBER_COMPONENT(GameController)
  public:
    int levelIndex = 0;  // highest level reached through bridges; restored from "levelIndex"
    ember::Ref<ember::GameObject> moneyBoxPrefab;              // template of a money item
    ember::Ref<ember::GameObject> playerUpgradePoint;          // where the hunter stands at the upgrade panel
    ember::Ref<ember::GameObject> upgradeBuilding;             // carries the UpgradeBuilding
    ember::Ref<ember::GameObject> upgradePlace;                // the platform that rises under the hunter
    std::vector<ember::Ref<ember::GameObject>> playerHelpers;  // helper slots, in hiring order
    void Start() override;

    // Restores money and the resource counts from the store and shows them.
    void SetUpGame();
};

}  // namespace emberwood
