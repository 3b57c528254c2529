/*
 * Opens and closes the upgrade view around the hunter. Opening raises the platform, activates the
 * panel and its buttons, shows the crossbow holder, switches the camera and ties the hunter to the
 * upgrade point; closing starts the panel's own leave routine, lowers the platform and puts the
 * crossbow and camera back. Both button routines walk the panel's list by index, and that index is
 * also the upgrade record each button shows.
 */
#include "building/UpgradeBuilding.h"

#include "building/UpgradeBtn.h"
#include "building/UpgradePanel.h"
#include "camera/CameraRigController.h"
#include "core/GameController.h"
#include "core/TutorialProgress.h"
#include "platform/anim/Animator.h"
#include "platform/log/Log.h"
#include "platform/render/ParticleEffect.h"
#include "platform/scene/World.h"
#include "platform/tween/TweenService.h"
#include "player/PlayerController.h"

namespace emberwood {

namespace {

constexpr int kUpgradeBuildingStep = 8;  // the tutorial step of the building appearing
// Both views are positions in the rig's mainCameraHelpersList, so that list must hold the play
// view first and the upgrade view second.
constexpr int kPlayView = 0;
constexpr int kUpgradeView = 1;

void SwitchView(int view) {
    CameraRigController* rig = CameraRigController::instance;
    // A list with a single entry has no view 1: a warning is logged and the camera is left as it
    // is.
    if (!rig || view >= static_cast<int>(rig->mainCameraHelpersList.size())) {
        ember::Log::Warning("UpgradeBuilding: the camera rig has no main view " + std::to_string(view));
        return;
    }
    rig->ChangeCameraBetweenCameraHelpers(rig->mainCameraHelpersList[view]);
}

// The crossbow the hunter holds up at the panel, when the player has one.
ember::GameObject* CrossbowHolder() {
    // The parent of the crossbow's animator object is what gets switched on and off. A missing
    // link at any step gives null, and the callers then skip the crossbow.
    PlayerController* player = PlayerController::instance;
    ember::Animator* crossbow = player ? player->crossbowAnimator.Get() : nullptr;
    ember::Transform* parent = crossbow ? crossbow->gameObject().transform().parent() : nullptr;
    return parent ? &parent->gameObject() : nullptr;
}

}  // namespace

EMBER_DEFINE_TYPE(UpgradeBuilding)
void UpgradeBuilding::Reflect(ember::Reflector<UpgradeBuilding>& r) {
    r.Field("upgradePanel", &UpgradeBuilding::upgradePanel)
        .Field("triggerPoint", &UpgradeBuilding::triggerPoint)
        .Field("onUpgradeParticle", &UpgradeBuilding::onUpgradeParticle)
        .Field("canMove", &UpgradeBuilding::canMove)
        .Method("ShowUpgradePanel", &UpgradeBuilding::ShowUpgradePanel)
        .Method("HideUpgradePanel", &UpgradeBuilding::HideUpgradePanel);
}

// The building coming into existence is a tutorial step of its own.
void UpgradeBuilding::Start() {
    if (TutorialProgress::ActiveTutorialIndex() == kUpgradeBuildingStep)
        TutorialProgress::OnCompleteTutorialStep(kUpgradeBuildingStep);
}

void UpgradeBuilding::ShowUpgradePanel() {
    GameController* controller = GameController::instance;
    EMBER_ERROR_IF(!controller, "UpgradeBuilding: no GameController in the scene; the panel stays closed");
    if (ember::GameObject* place = controller->upgradePlace.Get()) {
        place->SetActive(true);
        // When the panel is reopened while the platform is still sinking, the old tween must go,
        // as its completion would deactivate the platform again.
        ember::KillTweens(place);
        ember::Tweens().MoveY(place, 0.25f, 1.0f);
    }
    UpgradePanel* panel = upgradePanel.Get();
    EMBER_ERROR_IF(!panel, "UpgradeBuilding: " + gameObject().Path() + " has no upgrade panel");
    panel->gameObject().SetActive(true);
    StartRoutine(DavigaleEnumerator2());

    PlayerController* player = PlayerController::instance;
    if (player)
        if (ember::Animator* animator = player->gameObject().GetComponent<ember::Animator>())
            animator->SetFloat("speed", 0);
    if (ember::GameObject* crossbow = CrossbowHolder()) crossbow->SetActive(true);
    SwitchView(kUpgradeView);
    ember::GameObject* point = controller->playerUpgradePoint.Get();
    if (player && point) {
        ember::GameObject& hunter = player->gameObject();
        // Parenting comes first: only then do the local moves to zero bring the hunter onto the
        // point itself.
        hunter.transform().SetParent(&point->transform(), true);
        ember::Tweens().LocalMove(&hunter, ember::Vec3(0.0f), 0.2f);
        ember::Tweens().LocalRotate(&hunter, ember::Vec3(0.0f), 0.2f);
    }
}

ember::Routine UpgradeBuilding::DavigaleEnumerator2() {
    for (std::size_t i = 0;; ++i) {
        UpgradePanel* panel = upgradePanel.Get();
        // The size is read anew on each pass, because the panel may still be spawning buttons on
        // its first opening. If this loop catches up with the list it ends, and the buttons made
        // later are set up by the spawn routine.
        if (!panel || i >= panel->upgradeBtnsList.size()) break;
        if (UpgradeBtn* button = panel->upgradeBtnsList[i].Get()) {
            // Closing deactivates the buttons, so each one has to be activated again before it is
            // refreshed.
            button->gameObject().SetActive(true);
            button->SetUpBtn(static_cast<int>(i));
        }
        co_await ember::Wait(0.1);
    }
}

void UpgradeBuilding::HideUpgradePanel() {
    if (UpgradePanel* panel = upgradePanel.Get()) panel->HideUpgradePanel();
    if (GameController* controller = GameController::instance)
        if (ember::GameObject* place = controller->upgradePlace.Get(); place && place->activeInHierarchy()) {
            ember::KillTweens(place);
            // The callback runs a second later, so it holds a Ref and looks the platform up again
            // instead of keeping a raw pointer.
            ember::Ref<ember::GameObject> sinking = place;
            ember::Tweens().MoveY(place, -5.0f, 1.0f).OnComplete([sinking] {
                if (ember::GameObject* p = sinking.Get()) p->SetActive(false);
            });
        }
    if (ember::GameObject* crossbow = CrossbowHolder()) crossbow->SetActive(false);
    SwitchView(kPlayView);
    StartRoutine(DavigaleEnumerator32());
}

ember::Routine UpgradeBuilding::DavigaleEnumerator32() {
    for (std::size_t i = 0;; ++i) {
        UpgradePanel* panel = upgradePanel.Get();
        if (!panel || i >= panel->upgradeBtnsList.size()) break;
        // Refreshes without activating, unlike the opening routine, since the panel is sending the
        // same buttons away at the same pace.
        if (UpgradeBtn* button = panel->upgradeBtnsList[i].Get()) button->SetUpBtn(static_cast<int>(i));
        co_await ember::Wait(0.1);
    }
}

}  // namespace emberwood
