/*
 * Restores the level's state at start and then runs its long-lived routines. Two watchers loop
 * beside each other, one trimming the carried pile and one enabling colliders on laid-down meat.
 * Paying a site takes two further routines that share perReceiveMoneyCount: one raises it over
 * time, the other hands it to the site at each step. StartBuildingConstructionCoroutine holds the
 * handle of the paying routine and is what decides whether a new payment may begin.
 */
#include "core/GameController.h"

#include <string>

#include "core/GameManager.h"
#include "core/PlayerMeatPile.h"
#include "core/SaveSystemManager.h"
#include "core/TutorialProgress.h"
#include "platform/log/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/World.h"

namespace emberwood {

using ember::GameObject;
using ember::Ref;

EMBER_DEFINE_TYPE(GameController)
void GameController::Reflect(ember::Reflector<GameController>& r) {
    r.Field("moneyBoxPrefab", &GameController::moneyBoxPrefab)
        .Field("playerUpgradePoint", &GameController::playerUpgradePoint)
        .Field("upgradeBuilding", &GameController::upgradeBuilding)
        .Field("upgradeBuildingParent", &GameController::upgradeBuildingParent)
        .Field("exchangeBuilding", &GameController::exchangeBuilding)
        .Field("levelIndex", &GameController::levelIndex)
        .Field("playerHelpers", &GameController::playerHelpers)
        .Field("restPlace", &GameController::restPlace)
        .Field("upgradePlace", &GameController::upgradePlace)
        .Field("meatRestPlace", &GameController::meatRestPlace)
        .Field("campfire", &GameController::campfire)
        .Field("animalsList", &GameController::animalsList)
        .Field("firstHog", &GameController::firstHog);
}

void GameController::Start() {
    // Counts have to be restored before CheckCapacity starts, because that routine compares them
    // with the capacity.
    SetUpGame();
    if (GameManager* manager = GameManager::instance) {
        ResourcesManager& resources = manager->resourcesManager;
        const int slots = static_cast<int>(playerHelpers.size());
        // The fraction of the capacity is cut off first, then the remainder of the division: a
        // capacity of 20 over 3 slots gives 6 each. An empty slot list gives 0 instead of a
        // division by zero.
        resources.helperCapacity = slots > 0 ? static_cast<int>(resources.maxCapacity) / slots : 0;
    }
    levelIndex = SaveSystemManager::LoadField("levelIndex", levelIndex);
    // Without a tutorial nothing is held back.
    const std::optional<int> step = TutorialProgress::ActiveTutorialIndex();
    // An empty step counts as far enough. At step 6 the parent is left as the scene set it, since
    // nothing here hides it; from step 7 it is shown.
    if (!step || *step >= 7)
        if (GameObject* parent = upgradeBuildingParent.Get()) parent->SetActive(true);
    StartRoutine(CheckCapacity());
    StartRoutine(CheckMeatPlace());
    if (!step || *step >= 2)
        if (GameObject* hog = firstHog.Get()) hog->SetActive(true);
}

void GameController::SetUpGame() {
    EMBER_ERROR_IF(!GameManager::instance,
                   "GameController: no GameManager in the scene; money and resources are not restored");
    GameManager::instance->resourcesManager.SetUpResourcesSave();
}

ember::Routine GameController::CheckCapacity() {
    for (;;) {
        co_await ember::WaitUntil([] {
            const GameManager* manager = GameManager::instance;
            if (!manager) return false;
            const ResourcesManager& resources = manager->resourcesManager;
            // Strictly greater, so a count equal to the capacity is left alone.
            return static_cast<float>(resources.ResourceCount(0)) > resources.maxCapacity;
        });
        TrimCarriedMeat();
    }
}

// The raw-meat count also holds what helpers carry, but only the hunter's own pile is trimmed:
// with that pile empty nothing is removed and the count stays as it is.
int GameController::TrimCarriedMeat() {
    GameManager* manager = GameManager::instance;
    GameObject* pile = PlayerMeatPile::Collector();
    if (!manager || !pile) return 0;
    ResourcesManager& resources = manager->resourcesManager;
    int removed = 0;
    // Both conditions are read again after each removal. With a capacity of 10, a count of 12 and
    // five pieces in the pile, two go. With one piece in the pile, that one goes and the count
    // stays at 11.
    while (static_cast<float>(resources.ResourceCount(0)) > resources.maxCapacity &&
           pile->transform().childCount() > 0) {
        GameObject& top = pile->transform().GetChild(pile->transform().childCount() - 1)->gameObject();
        gameObject().world().Destroy(&top);  // detached at once: the next pass takes the piece below
        // Lowered once per destroyed piece, which keeps the count in step with the pile and lets
        // the loop reach its end.
        resources.UpdateResourceCount(-1, 0);
        ++removed;
    }
    return removed;
}

ember::Routine GameController::CheckMeatPlace() {
    if (!meatRestPlace) co_return;  // a level without helpers needs none
    for (;;) {
        co_await ember::WaitUntil([this] {
            const GameObject* place = meatRestPlace.Get();
            return place && place->transform().childCount() > 0;
        });
        GameObject* place = meatRestPlace.Get();
        // The reference is read again after the wait, and the watcher ends for good if the place
        // is gone.
        if (!place) co_return;
        // Pieces without a box collider are passed over.
        for (GameObject* piece : place->transform().Children())
            if (auto* box = piece->GetComponent<ember::BoxCollider>()) box->SetEnabled(true);
    }
}

bool GameController::IsPaying() const {
    return gameObject().world().routines().IsRunning(StartBuildingConstructionCoroutine);
}

void GameController::StartBuildingConstruction(ConstructionSite* construction, GameObject* moneySpawnPoint) {
    // One payment at a time: the handle can hold only one paying routine, and a second would leave
    // the first with nothing to stop it by.
    if (IsPaying()) return;
    EMBER_ERROR_IF(!construction, "GameController: StartBuildingConstruction was given no site");
    // Started before the paying routine because it sets perReceiveMoneyCount back to the base
    // amount, which the first payment step already uses.
    StartRoutine(IncreasePerMoneyCountRoutine());
    // A site that is finished by the very first step ends the routine inside this call; the
    // handle then names a routine that no longer runs, which reads as idle.
    StartBuildingConstructionCoroutine = StartRoutine(StartBuildingConstructionRoutine(
        Ref<ConstructionSite>(construction), Ref<GameObject>(moneySpawnPoint)));
}

void GameController::StopBuildingConstruction() {
    if (IsPaying()) StopRoutine(StartBuildingConstructionCoroutine);
    StartBuildingConstructionCoroutine = {};
}

ember::Routine GameController::IncreasePerMoneyCountRoutine() {
    const GameManager* manager = GameManager::instance;
    if (!manager) co_return;
    // Growth adds the base amount rather than doubling: with a base of 5, this routine sets 5 and
    // then raises it to 10 and 15, one interval apart.
    perReceiveMoneyCount = manager->constructionManager.moneyCountPerTransfer;
    for (;;) {
        co_await ember::WaitRealtime(
            GameManager::instance->constructionManager.duplicationOfMoneyTransferInSeconds);
        // The manager may have gone during the wait. This check also covers the read at the top of
        // the next pass, as nothing suspends in between.
        if (!GameManager::instance) co_return;
        perReceiveMoneyCount += GameManager::instance->constructionManager.moneyCountPerTransfer;
    }
}

// Both objects come in as references, not pointers, because either can be destroyed while the
// routine waits; they are looked up anew on each pass.
ember::Routine GameController::StartBuildingConstructionRoutine(Ref<ConstructionSite> construction,
                                                                Ref<GameObject> moneySpawnPoint) {
    for (;;) {
        const GameManager* manager = GameManager::instance;
        ConstructionSite* site = construction.Get();
        // Without money the step is skipped but the routine goes on, so paying resumes by itself
        // once money comes in.
        if (manager && site && manager->resourcesManager.moneyCount > 0)
            site->AddMoneyToConstruction(perReceiveMoneyCount, moneySpawnPoint.Get());
        // A finished site deactivates its own object; a destroyed one is finished too.
        site = construction.Get();
        if (!site || !site->gameObject().activeInHierarchy()) {
            // Clearing the handle here makes IsPaying read false, so another site can be started.
            StartBuildingConstructionCoroutine = {};
            co_return;
        }
        co_await ember::WaitRealtime(manager ? manager->constructionManager.sendMoneyEverySeconds : 0.0f);
    }
}

}  // namespace emberwood
