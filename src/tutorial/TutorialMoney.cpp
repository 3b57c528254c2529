/*
 * Pays out the starting pile of money bundle by bundle. OnEnable either puts the pile away or
 * takes off the bundles already paid for. StartMoneyPickUp starts a routine that launches bundles
 * at the player in rounds, and a bundle pays in the callback at the end of its jump. Routine and
 * callbacks share inFlight_: a launch raises it, a landing lowers it, and step 0 is reported once
 * it is zero and the pile is empty.
 */
#include "tutorial/TutorialMoney.h"

#include "core/GameManager.h"
#include "core/SaveSystemManager.h"
#include "core/UIController.h"
#include "platform/log/Log.h"
#include "platform/scene/World.h"
#include "platform/tween/TweenService.h"
#include "player/PlayerController.h"
#include "tutorial/TutorialController.h"

namespace emberwood {

using ember::GameObject;

EMBER_DEFINE_TYPE(TutorialMoney)
void TutorialMoney::Reflect(ember::Reflector<TutorialMoney>& r) {
    r.Method("StartMoneyPickUp", &TutorialMoney::StartMoneyPickUp);
}

void TutorialMoney::OnEnable() {
    const TutorialController* tutorial = TutorialController::instance;
    if (!tutorial || tutorial->activeTutorialIndex <= 0) {
        RemoveTakenBundles();
        return;
    }
    // The parent is switched off, not the pile alone; a pile without a parent is left as it is.
    if (ember::Transform* root = transform().parent()) root->gameObject().SetActive(false);
}

void TutorialMoney::RemoveTakenBundles() {
    if (takenRemoved_) return;
    // OnEnable can run more than once. With 10 children and 4 stored as taken, the first run
    // leaves 6; without this flag a second run would take 4 more.
    takenRemoved_ = true;
    taken_ = SaveSystemManager::LoadField(kTakenKey, 0);
    for (int i = 0; i < taken_ && transform().childCount() > 0; ++i)
        ember::Destroy(&transform().GetChild(transform().childCount() - 1)->gameObject());
}

void TutorialMoney::StartMoneyPickUp() {
    // A second routine beside the first would show the pop-up again and report step 0 twice.
    if (!moneyGetRoutineFinished) return;
    EMBER_ERROR_IF(!PlayerController::instance,
                   "TutorialMoney " + gameObject().Path() + ": no PlayerController to fly the money to");
    EMBER_ERROR_IF(!GameManager::instance,
                   "TutorialMoney " + gameObject().Path() + ": no GameManager in the scene");
    StartRoutine(GetMoneyByDelayRoutine());
}

ember::Routine TutorialMoney::GetMoneyByDelayRoutine() {
    moneyGetRoutineFinished = false;
    // Counted before the loop empties the pile: 4 bundles announce 20 at once, ahead of the first
    // landing.
    if (const int bundles = transform().childCount(); bundles > 0)
        if (UIController* ui = UIController::instance) ui->PopUpMoney(bundles * kBundleValue);
    for (;;) {
        if (transform().childCount() == 0) {
            // The step is stored only once every bundle has paid: a game killed with money in the
            // air keeps step 0 due and the unpaid bundles on the pile.
            if (inFlight_ > 0) {
                // The finished flag stays false during this wait, so collecting() holds until the
                // last bundle has landed.
                co_await ember::NextFrame();
                continue;
            }
            moneyGetRoutineFinished = true;
            // Reported whether or not step 0 is due: the controller keeps to the due step.
            if (TutorialController* tutorial = TutorialController::instance)
                tutorial->OnCompleteTutorialStep(0);
            co_return;
        }
        const GameManager* manager = GameManager::instance;
        PlayerController* player = PlayerController::instance;
        if (!manager || !player) {
            // The scene is going away under the collection; what is left stays on the pile.
            moneyGetRoutineFinished = true;
            co_return;
        }
        const ExchangeBuildingManager& pacing = manager->exchangeBuildingManager;
        // With 7 bundles and 3 per round, the rounds take 3, 3 and 1. childCount drops with each
        // launch because FlyBundleToPlayer reparents the bundle.
        for (int i = 0; i < pacing.moneyBoxCountPerGet && transform().childCount() > 0; ++i) {
            ember::Transform* top = transform().GetChild(transform().childCount() - 1);
            FlyBundleToPlayer(top->gameObject(), player->gameObject());
        }
        co_await ember::WaitRealtime(pacing.delayPerMoneyGet);
    }
}

void TutorialMoney::FlyBundleToPlayer(GameObject& bundle, GameObject& player) {
    const ExchangeBuildingManager& pacing = GameManager::instance->exchangeBuildingManager;
    // Leaving the pile's children is what lets the routine's loop end. As a child of the player,
    // the bundle jumps in the player's space and so follows a moving player.
    bundle.transform().SetParent(&player.transform(), true);
    ember::TweenService& tweens = bundle.world().tweens();
    tweens.Scale(&bundle, bundle.transform().localScale * 0.5f, pacing.moneyJumpTime);
    // Held as Refs because the bundle or the pile may be gone by the time the jump completes.
    ember::Ref<GameObject> flying(&bundle);
    ember::Ref<TutorialMoney> self(this);
    ++inFlight_;
    tweens
        .LocalJump(&bundle, ember::Vec3(0, 1.5f, 0), pacing.moneyJumpPower, pacing.moneyJumpCount,
                   pacing.moneyJumpTime)
        .OnComplete([flying, self] {
            if (GameObject* landed = flying.Get()) ember::Destroy(landed);
            if (const PlayerController* hunter = PlayerController::instance)
                if (ember::ParticleEffect* sparkle = hunter->moneyPickUpParticle.Get()) sparkle->Play();
            TutorialMoney* pile = self.Get();
            if (pile) --pile->inFlight_;
            if (GameManager* manager = GameManager::instance) {
                manager->hapticManager.PlayHaptic("MoneyPickUp");
                // The raised count goes along with the money: after 2 paid bundles the next
                // landing passes 3. Without the pile, the bundle's 5 is still paid.
                if (pile)
                    manager->resourcesManager.UpdateMoneyCountWith(kBundleValue, kTakenKey, ++pile->taken_);
                else
                    manager->resourcesManager.UpdateMoneyCount(kBundleValue);
            }
        });
}

}  // namespace emberwood
