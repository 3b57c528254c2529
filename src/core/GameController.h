#pragma once
#include <vector>

#include "core/ConstructionSite.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/routine/Routine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneSingleton.h"

namespace emberwood {

// The level's orchestrator: it holds the level's key objects, restores money, resource counts
// and the level reached before the first frame, opens what an advanced tutorial has already
// opened, and runs the level-wide routines: the trim of the hunter's raw-meat pile back to the
// carrying capacity, the watcher that keeps meat on the meat rest place collectable, and the
// paying of money into a building site in growing steps while the hunter stands on it.
//
// Objects owned by subsystems above core (the counter, the upgrade building, the helpers, the
// animals) are held as their scene objects; their owners look their components up.
class GameController : public ember::SceneSingleton<GameController> {
    EMBER_COMPONENT(GameController)
  public:
    ember::Ref<ember::GameObject> moneyBoxPrefab;  // template of a money box
    ember::Ref<ember::GameObject> playerUpgradePoint;
    ember::Ref<ember::GameObject> upgradeBuilding;
    ember::Ref<ember::GameObject> upgradeBuildingParent;  // shown once the tutorial is past step 6
    ember::Ref<ember::GameObject> exchangeBuilding;       // the counter, where customers pay
    int levelIndex = 0;  // highest level reached through bridges; restored from "levelIndex"
    std::vector<ember::Ref<ember::GameObject>> playerHelpers;  // the helper slots, in hiring order
    std::vector<ember::Ref<ember::GameObject>> restPlace;
    ember::Ref<ember::GameObject> upgradePlace;
    // Collector of the pile where helpers lay their raw meat (its parent carries the stacker).
    ember::Ref<ember::GameObject> meatRestPlace;
    ember::Ref<ember::GameObject> campfire;
    std::vector<ember::Ref<ember::GameObject>> animalsList;
    ember::Ref<ember::GameObject> firstHog;  // shown once the tutorial is past step 1
    int perReceiveMoneyCount = 0;            // money paid per payment step at this moment

    void Start() override;

    // Restores money and the resource counts from the store and shows them.
    void SetUpGame();

    // Begins paying into `construction` while the hunter stands on it; a site entered while a
    // payment runs is ignored. Called by the site, with its own object as `moneySpawnPoint`.
    void StartBuildingConstruction(ConstructionSite* construction, ember::GameObject* moneySpawnPoint);
    // Stops the running payment (the growth of the step goes on).
    void StopBuildingConstruction();
    bool IsPaying() const;

  private:
    ember::Routine CheckCapacity();
    ember::Routine CheckMeatPlace();
    ember::Routine IncreasePerMoneyCountRoutine();
    ember::Routine StartBuildingConstructionRoutine(ember::Ref<ConstructionSite> construction,
                                                    ember::Ref<ember::GameObject> moneySpawnPoint);
    // Removes the top pieces of the hunter's pile while the raw-meat count is above the
    // capacity; returns how many it removed.
    int TrimCarriedMeat();

    ember::RoutineHandle StartBuildingConstructionCoroutine;
};

}  // namespace emberwood
