/*
 * Runs a building site from first payment to finished building. Start restores the saved payment
 * and lock state, the trigger methods show the hologram and tell the game controller when building
 * starts and stops, and AddMoneyToConstruction books money and schedules a delayed finish check.
 * CheckOnFinishConstruction serves both the restored and the freshly paid case: it swaps the scene
 * objects and then deactivates the site. A finished bridge also raises the stored level, which
 * lets other locked sites open. Saved values are keyed by SaveKey, while the level values are
 * shared by all sites.
 */
#include "building/Construction.h"

#include <algorithm>
#include <string>

#include "camera/CameraRigController.h"
#include "core/GameController.h"
#include "core/GameManager.h"
#include "core/SaveSystemManager.h"
#include "platform/log/Log.h"
#include "platform/physics/Collider.h"
#include "platform/scene/Random.h"
#include "platform/scene/World.h"
#include "platform/tween/TweenService.h"
#include "platform/ui/Text.h"
#include "player/PlayerController.h"

namespace emberwood {

namespace {

// Caps only the visual: a payment of 50 flies five bundles and a payment of 3 flies three, but the
// full amount is booked either way.
constexpr int kMaxBundlesPerPayment = 5;

// Scene references are optional, so an unset or dead one is skipped.
void SetActive(const ember::Ref<ember::GameObject>& object, bool active) {
    if (ember::GameObject* o = object.Get()) o->SetActive(active);
}

}  // namespace

EMBER_DEFINE_TYPE(Construction)
void Construction::Reflect(ember::Reflector<Construction>& r) {
    r.Base<ConstructionSite>()
        .Field("makePunchOnBuilt", &Construction::makePunchOnBuilt)
        .Field("makeCameraShake", &Construction::makeCameraShake)
        .Field("itemReceivePoint", &Construction::itemReceivePoint)
        .Field("builtObject", &Construction::builtObject)
        .Field("hologram", &Construction::hologram)
        .Field("unhideObjectsListAfterBuilt", &Construction::unhideObjectsListAfterBuilt)
        .Field("hideObjectsListAfterBuilt", &Construction::hideObjectsListAfterBuilt)
        .Field("playerKickPosition", &Construction::playerKickPosition)
        .Field("isBridge", &Construction::isBridge)
        .Field("levelIndex", &Construction::levelIndex)
        .Field("UIBox", &Construction::UIBox)
        .Field("priceBoxObj", &Construction::priceBoxObj)
        .Field("lockBoxObj", &Construction::lockBoxObj)
        .Field("constructionPrice", &Construction::constructionPrice)
        .Field("constructionHaveItems", &Construction::constructionHaveItems)
        .Field("priceTxt", &Construction::priceTxt)
        .Field("needsUnlock", &Construction::needsUnlock)
        .Field("unlocked", &Construction::unlocked)
        .Field("unlockLevelIndex", &Construction::unlockLevelIndex)
        .Field("unlockTxt", &Construction::unlockTxt)
        .Field("moneyBundleScale", &Construction::moneyBundleScale)
        .Method("CheckOnUnlock", &Construction::CheckOnUnlock)
        .Method("CheckSaves", &Construction::CheckSaves)
        .Method("UpdatePriceTxt", &Construction::UpdatePriceTxt)
        .Method("ScaleUpUiBox", &Construction::ScaleUpUiBox)
        .Method("ScaleDownUiBox", &Construction::ScaleDownUiBox)
        .Method("OnTriggerEnterConstruction", &Construction::OnTriggerEnterConstruction)
        .Method("OnTriggerExitConstruction", &Construction::OnTriggerExitConstruction);
}

// The parent's name identifies the site in the save. Two sites under parents of the same name
// would share progress, and renaming a parent detaches it from what was stored.
std::string Construction::SaveKey() const {
    if (const ember::Transform* parent = gameObject().transform().parent()) return parent->gameObject().name;
    return gameObject().name;
}

void Construction::Start() {
    if (!gameObject().transform().parent())
        ember::Log::Warning("Construction: " + gameObject().Path() +
                            " has no parent; its progress is stored under its own name");
    // Hidden first, so that the finish check below shows it again only for a site that is already
    // paid for.
    SetActive(builtObject, false);
    // The stored payment must be loaded before the finish check and the price label, as both
    // depend on it.
    CheckSaves();
    CheckOnFinishConstruction(true);
    UpdatePriceTxt();
    SetActive(priceBoxObj, !needsUnlock);
    SetActive(lockBoxObj, needsUnlock);
    if (!needsUnlock) unlocked = true;
    if (ember::Text* t = unlockTxt.Get()) t->SetText("Lvl. " + std::to_string(unlockLevelIndex));
    // The value set so far is the default, so a site that needs no unlocking stays open when
    // nothing is stored.
    unlocked = SaveSystemManager::LoadField(SaveKey() + "unlocked", unlocked);
    // Comes last because it overrides the box visibility set above when the stored level is high
    // enough.
    CheckOnUnlock();
}

void Construction::CheckSaves() {
    constructionHaveItems =
        SaveSystemManager::LoadField(SaveKey() + "constructionHaveItems", constructionHaveItems);
}

void Construction::CheckOnUnlock() {
    // With an unlock level of 3, a stored 2 leaves the site as it is and a stored 3 opens it.
    if (SaveSystemManager::LoadField("unlockLevelIndex", 0) < unlockLevelIndex) return;
    // The flag is written only on the change from locked to unlocked; the boxes below are set on
    // every pass, which Start relies on after resetting them.
    if (!unlocked) {
        unlocked = true;
        SaveSystemManager::SaveField(SaveKey() + "unlocked", true);
    }
    SetActive(lockBoxObj, false);
    SetActive(priceBoxObj, true);
}

void Construction::OnTriggerEnterConstruction() {
    if (ember::GameObject* h = hologram.Get()) {
        h->SetActive(true);
        // A shrink still running from the last exit would keep pulling the scale to zero and then
        // deactivate the hologram under the player.
        ember::KillTweens(h);
        ember::Tweens().Scale(h, 1.0f, 0.7f).SetEase(ember::Ease::OutBounce);
    }
    ScaleUpUiBox();
    if (GameController* controller = GameController::instance)
        controller->StartBuildingConstruction(this, &gameObject());
}

void Construction::OnTriggerExitConstruction() {
    if (ember::GameObject* h = hologram.Get()) {
        // The tween outlives this call, so it holds a Ref and asks again at the end whether the
        // object still exists.
        ember::Ref<ember::GameObject> shrinking = h;
        ember::Tweens().Scale(h, 0.0f, 0.2f).SetEase(ember::Ease::OutSine).OnComplete([shrinking] {
            if (ember::GameObject* o = shrinking.Get()) o->SetActive(false);
        });
    }
    ScaleDownUiBox();
    if (GameController* controller = GameController::instance) controller->StopBuildingConstruction();
}

void Construction::AddMoneyToConstruction(int value, ember::GameObject* /*moneySpawnPoint*/) {
    if (!unlocked || IsBuilt()) return;
    GameManager* manager = GameManager::instance;
    EMBER_ERROR_IF(!manager,
                   "Construction: no GameManager in the scene; " + gameObject().Path() + " takes nothing");
    ResourcesManager& resources = manager->resourcesManager;
    // The smallest of the offer, the sum still due and the money owned, never below zero. An offer
    // of 10 to a site at 95 of 100 takes 5, or 3 when the player owns only 3.
    const int amount =
        std::max(0, std::min({value, constructionPrice - constructionHaveItems, resources.moneyCount}));
    // The money taken and the amount the site has received are one write, so a run that ends
    // between them neither loses the money nor gets the payment for free.
    constructionHaveItems += amount;
    resources.UpdateMoneyCountWith(-amount, SaveKey() + "constructionHaveItems", constructionHaveItems);
    for (int i = 0; i < std::min(amount, kMaxBundlesPerPayment); ++i) FlyMoneyBundle();
    UpdatePriceTxt();
    // Each payment replaces the pending check, so a run of quick payments leads to one check after
    // the last. Once the site is built, the guard at the top turns further payments away and
    // nothing restarts the wait.
    StopRoutine(checkOnFinishCoroutine);
    checkOnFinishCoroutine = StartRoutine(CheckOnFinishRoutine());
}

// Purely visual: the money is already booked when a bundle takes off, so a missing prefab or
// player costs only the animation.
void Construction::FlyMoneyBundle() {
    const GameController* controller = GameController::instance;
    ember::GameObject* prefab = controller ? controller->moneyBoxPrefab.Get() : nullptr;
    const PlayerController* player = PlayerController::instance;
    if (!prefab || !player) return;
    // The manager is used without a check here; the payment that calls this has already gone
    // through it.
    const ConstructionManager& tuning = GameManager::instance->constructionManager;
    ember::GameObject* bundle = ember::Instantiate(*prefab);
    // Stripped of its colliders, the flying copy cannot touch the player or set off triggers on
    // its way.
    for (ember::Collider* collider : bundle->GetComponentsInChildren<ember::Collider>(true))
        ember::Destroy(collider);
    bundle->transform().localScale = moneyBundleScale;
    bundle->transform().SetPosition(player->gameObject().transform().position() + ember::Vec3(0, 1.5f, 0));
    // Varies the arc from bundle to bundle: a tuned power of 6 gives a value between 5 and 7.2.
    const float power =
        ember::Random::Range(tuning.moneyTransferJumpPower / 1.2f, tuning.moneyTransferJumpPower * 1.2f);
    const ember::Vec3 turn(static_cast<float>(ember::Random::Range(-90, 90)),
                           static_cast<float>(ember::Random::Range(-90, 90)),
                           static_cast<float>(ember::Random::Range(-90, 90)));
    ember::Tweens().Rotate(bundle, turn, tuning.moneyTransferTime);
    // Without a receive point the bundle lands on the site's own position.
    const ember::GameObject* receive = itemReceivePoint.Get();
    const ember::Vec3 to = receive ? receive->transform().position() : gameObject().transform().position();
    ember::Ref<ember::GameObject> flying = bundle;
    // Copied by value so that the landing callback needs nothing from the site, which may already
    // be deactivated by then.
    const ember::Vec3 site = gameObject().transform().position();
    ember::Tweens()
        .Jump(bundle, to, power, tuning.moneyTransferJumpCount, tuning.moneyTransferTime)
        .OnComplete([flying, site] {
            if (GameManager* manager = GameManager::instance) {
                manager->hapticManager.PlayHaptic("MoneyThrow");
                manager->audioManager.PlayAudio("MoneyThrowOnBuilding");
                manager->VFX_Manager.SpawnVfx("MoneyThrow", site);
            }
            ember::Destroy(flying.Get());
        });
}

// Shows what is left to pay, not what has been paid: 30 of 100 reads 70.
void Construction::UpdatePriceTxt() {
    ember::Text* label = priceTxt.Get();
    if (!label) return;
    label->SetText(std::to_string(constructionPrice - constructionHaveItems));
    // Payments can arrive faster than the quarter second a punch lasts; skipping it while one runs
    // keeps punches from piling up on the label's scale.
    if (!ember::IsTweening(&label->gameObject()))
        ember::Tweens().PunchScale(&label->gameObject(), ember::Vec3(0.25f), 0.25f, 10, 1);
}

void Construction::ScaleUpUiBox() {
    if (ember::GameObject* box = UIBox.Get()) {
        // Entering and leaving in quick succession would otherwise leave two tweens pulling the
        // box towards different sizes.
        ember::KillTweens(box);
        ember::Tweens().Scale(box, 1.2f, 0.25f);
    }
}

void Construction::ScaleDownUiBox() {
    if (ember::GameObject* box = UIBox.Get()) {
        ember::KillTweens(box);
        ember::Tweens().Scale(box, 1.0f, 0.25f);
    }
}

ember::Routine Construction::CheckOnFinishRoutine() {
    const float transferTime =
        GameManager::instance ? GameManager::instance->constructionManager.moneyTransferTime : 0;
    // Waits 60 percent of the flight time: with a transfer time of 1 second the check comes after
    // 0.6, while the last bundles are still in the air. Without a manager the wait is zero.
    co_await ember::WaitRealtime(transferTime * 0.6);
    // The handle is dropped before the check, so no later StopRoutine is aimed at this routine,
    // which is already past its wait.
    checkOnFinishCoroutine = {};
    CheckOnFinishConstruction(false);
}

void Construction::StoreLevelReached() {
    // The site's own level is the default, so the first bridge is always stored. After that the
    // value never falls: with 3 stored, finishing a bridge of level 2 leaves it at 3.
    const int stored = SaveSystemManager::LoadField("levelIndex", levelIndex);
    if (levelIndex >= stored) SaveSystemManager::SaveField("levelIndex", levelIndex);
    // The game controller reads the level only at start; keep it current for this run too.
    if (GameController::instance)
        GameController::instance->levelIndex = std::max(GameController::instance->levelIndex, levelIndex);
    // Has to be stored before the loop below, because CheckOnUnlock reads the level back from the
    // save.
    if (SaveSystemManager::LoadField("unlockLevelIndex", 0) < levelIndex)
        SaveSystemManager::SaveField("unlockLevelIndex", levelIndex);
    for (Construction* site : ember::FindObjectsOfType<Construction>())
        if (site != this && !site->unlocked) site->CheckOnUnlock();
}

// `withSaveSystem` is true when Start restores a site and false after a payment. Both paths change
// the scene in the same way, but only the second one plays effects and may kick the player.
void Construction::CheckOnFinishConstruction(bool withSaveSystem) {
    if (!IsBuilt()) return;
    SetActive(builtObject, true);
    SetActive(hologram, false);
    // Also runs for a bridge restored from the save, which is harmless to the stored levels since
    // they only rise.
    if (isBridge) StoreLevelReached();
    for (const auto& object : unhideObjectsListAfterBuilt) SetActive(object, true);
    // Runs after the unhide list, so an object in both lists ends up hidden.
    for (const auto& object : hideObjectsListAfterBuilt) SetActive(object, false);
    ember::GameObject* built = builtObject.Get();
    const bool feedback = !withSaveSystem && built && GameManager::instance;
    if (feedback) {
        GameManager& manager = *GameManager::instance;
        if (makePunchOnBuilt) ember::Tweens().PunchScale(built, ember::Vec3(0.3f), 0.5f, 10, 1);
        manager.VFX_Manager.SpawnVfx("BuildingSpawn", built->transform().position());
        manager.audioManager.PlayAudio("BuildingSpawning");
        if (makeCameraShake)
            if (CameraRigController* rig = CameraRigController::instance)
                rig->StartShake(rig->commonCameraHelper.virtualCam,
                                manager.constructionManager.cameraShakeAmplitude, 0.12f);
        if (PlayerController* player = PlayerController::instance)
            if (const ember::GameObject* kick = playerKickPosition.Get()) {
                const ember::Vec3 d =
                    built->transform().position() - player->gameObject().transform().position();
                // Distance is measured from the built object, not from the kick position, and a
                // player exactly at the limit stays put.
                if (glm::length(d) < manager.constructionManager.maxDistanceToKickPlayer) {
                    player->KickPlayer(kick->transform().position());
                }
            }
    }
    // Last: the site's own object goes, and with it this routine and the payments into it.
    gameObject().SetActive(false);
}

}  // namespace emberwood
