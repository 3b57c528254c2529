/*
 * Runs the hunter from trigger volumes, routines and outside calls. A volume's tag leads to a
 * pickup, a call by name on a scene component, or the indoor and outdoor changes of animation set,
 * bow and helpers. A shot goes from Shoot, which clones the arrow and blocks further shots through
 * canShoot, over a jump tween to ArrowLanded, which deals the hit. A routine begun in Start
 * watches the cooked-meat pile and swaps the animation set. RestoreUpgrades loads the damage and
 * then shows the models of the stored levels.
 */
#include "player/PlayerController.h"

#include <string>

#include "camera/CameraController.h"
#include "camera/CameraRigController.h"
#include "carrying/Resource.h"
#include "core/GameManager.h"
#include "core/PlayerMeatPile.h"
#include "core/SaveSystemManager.h"
#include "platform/log/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/scene/World.h"
#include "platform/tween/TweenService.h"
#include "player/Arrow.h"
#include "player/ArrowTarget.h"
#include "player/CharacterAnimations.h"
#include "player/HelperHunters.h"
#include "player/Indicator.h"
#include "player/PlayerMovement.h"
#include "player/SceneCalls.h"

namespace emberwood {

using ember::GameObject;
using ember::Log;
using ember::Ref;

EMBER_DEFINE_TYPE(PlayerController)
void PlayerController::Reflect(ember::Reflector<PlayerController>& r) {
    r.Field("playerMovement", &PlayerController::playerMovement)
        .Field("tutorialIndicator", &PlayerController::tutorialIndicator)
        .Field("stacker", &PlayerController::stacker)
        .Field("burgirStacker", &PlayerController::burgirStacker)
        .Field("moneyPickUpParticle", &PlayerController::moneyPickUpParticle)
        .Field("smokeParticle", &PlayerController::smokeParticle)
        .Field("damage", &PlayerController::damage)
        .Field("weapon", &PlayerController::weapon)
        .Field("crossbowAnimator", &PlayerController::crossbowAnimator)
        .Field("bowUpgrades", &PlayerController::bowUpgrades)
        .Field("animalIsInRange", &PlayerController::animalIsInRange)
        .Field("canShoot", &PlayerController::canShoot)
        .Field("shootingTime", &PlayerController::shootingTime)
        .Field("ranges", &PlayerController::ranges)
        .Field("targetedAnimal", &PlayerController::targetedAnimal)
        .Field("otherTargetedAnimal", &PlayerController::otherTargetedAnimal)
        .Field("rangeSprite", &PlayerController::rangeSprite)
        .Field("arrow", &PlayerController::arrow)
        .Field("shootPoint", &PlayerController::shootPoint)
        .Field("arrowMisvlisDro", &PlayerController::arrowMisvlisDro)
        .Field("arrowJumpPower", &PlayerController::arrowJumpPower)
        .Field("arrowCurve", &PlayerController::arrowCurve)
        .Field("OnCpiScene12", &PlayerController::OnCpiScene12)
        .Field("alertBox", &PlayerController::alertBox)
        .Method("ShootAnimal", &PlayerController::ShootAnimal)
        .Method("ShowFullText", &PlayerController::ShowFullText);
}

void PlayerController::Awake() {
    SceneSingleton::Awake();
    PlayerMeatPile::Set(stacker ? &stacker->gameObject() : nullptr,
                        stacker ? stacker->collector.Get() : nullptr);
}

void PlayerController::Start() {
    // The routine loops without an end of its own, so it is started once, here.
    StartRoutine(HamburgerAnimatorChecker());
}

// ---- what the hunter walks into

void PlayerController::OnTriggerEnter(ember::Collider& other) {
    GameObject& touched = other.gameObject();
    if (touched.CompareTag("Resource")) {
        PickUp(other);
        const GameManager* manager = GameManager::instance;
        // Checked after PickUp and also when PickUp took nothing, so walking into meat with a full
        // stack brings the alert up again.
        if (manager && static_cast<float>(manager->resourcesManager.ResourceCount(0)) >=
                           manager->resourcesManager.maxCapacity)
            if (PlayerController* player = instance) player->ShowFullText();
    }
    // Trigger points and constructions are reached by name, so these strings must match the
    // registered type and method names.
    if (touched.CompareTag("TriggerPoint")) SceneCalls::Call(touched, "TriggerPoint", "TriggerEnter");
    if (touched.CompareTag("Construction"))
        SceneCalls::Call(touched, "Construction", "OnTriggerEnterConstruction");
    if (touched.CompareTag("InDoor")) EnterIndoors();
    if (touched.CompareTag("OutDoor")) LeaveIndoors();
}

void PlayerController::OnTriggerExit(ember::Collider& other) {
    GameObject& touched = other.gameObject();
    if (touched.CompareTag("TriggerPoint")) SceneCalls::Call(touched, "TriggerPoint", "TriggerExit");
    if (touched.CompareTag("Construction"))
        SceneCalls::Call(touched, "Construction", "OnTriggerExitConstruction");
}

void PlayerController::PickUp(ember::Collider& other) {
    GameManager* manager = GameManager::instance;
    if (!manager) return;
    auto* piece = other.gameObject().GetComponent<Resource>();
    if (!piece || piece->IsDestroyed()) return;
    // With a maxCapacity of 10, a count of 9 still lets the piece in and a count of 10 leaves it
    // lying.
    if (!(manager->resourcesManager.maxCapacity >
          static_cast<float>(manager->resourcesManager.ResourceCount(0))))
        return;
    manager->hapticManager.PlayHaptic("MeatPickup");
    manager->audioManager.PlayAudio("MeatPickup");
    piece->GotToStacker(stacker.Get());
}

// Carrying wins over armed: with carrying true, the value of armed has no effect. Each call
// replaces the animator's set, so the latest caller decides what the hunter plays.
void PlayerController::SetAnimationSet(bool armed, bool carrying) {
    auto* animations = gameObject().GetComponent<CharacterAnimations>();
    ember::Animator* anim = animations ? animations->animator.Get() : nullptr;
    if (!anim) return;
    anim->SetController(carrying ? animations->burgered_animator
                                 : (armed ? animations->bowed_animator : animations->unarmed_animator));
}

void PlayerController::EnterIndoors() {
    SetAnimationSet(false, false);
    if (GameObject* bow = weapon.Get()) bow->SetActive(false);
    // SetFlag makes no activity check of its own, unlike SetCharacterTrigger, so this loop does
    // not leave out helpers that are not hired yet. LeaveIndoors sets the same flag back to true.
    for (GameObject* helper : HelperHunters::All())
        HelperHunters::SetFlag(*helper, HelperHunters::kTypeName, "isntInCollider", false);
}

void PlayerController::LeaveIndoors() {
    if (OnCpiScene12) {
        CameraRigController* rig = CameraRigController::instance;
        CameraController* cameras = rig ? rig->cameraController.Get() : nullptr;
        // Index 2 is read below, so the list needs at least three entries; with fewer, the camera
        // stays as it is.
        if (rig && cameras && rig->mainCameraHelpersList.size() > 2) {
            const CameraHelper& wayOut = rig->mainCameraHelpersList[2];
            cameras->SetTargetChar(wayOut, 2);
            rig->ChangeCameraBetweenCameraHelpers(wayOut);
            cameras->targetCamera = Ref<GameObject>(wayOut.cameraObject());
        }
    }
    if (ember::Component* tutorial = SceneCalls::First("TutorialController")) {
        const nlohmann::json step = SceneCalls::ReadField(*tutorial, "activeTutorialIndex");
        // The type is tested first because get<int> throws on null or text. At a step other than
        // 10, leaving through the door does not touch the tutorial.
        if (step.is_number_integer() && step.get<int>() == 10)
            ember::CallMethod(*tutorial, "OnCompleteTutorialStep", ember::MethodArg(10));
    }
    SetAnimationSet(true, false);
    if (GameObject* bow = weapon.Get()) bow->SetActive(true);
    for (GameObject* helper : HelperHunters::All()) {
        // The speed of 2 passed below lies above kIdleSpeed, so it also clears the helper's idle
        // flag and its next rest draws a new pose.
        HelperHunters::SetFlag(*helper, "FollowPlayer", "followPlayer", true);
        // A helper not hired yet has no animation set to play.
        if (auto* animations = helper->GetComponent<CharacterAnimations>();
            animations && helper->activeInHierarchy())
            animations->StartMoveAnim(2, false);
        HelperHunters::SetFlag(*helper, HelperHunters::kTypeName, "isntInCollider", true);
        if (auto* box = helper->GetComponent<ember::BoxCollider>()) box->SetEnabled(true);
        HelperHunters::SetFlag(*helper, HelperHunters::kTypeName, "dajdoma", false);
    }
}

// ---- the animation set while carrying cooked meat

ember::Routine PlayerController::HamburgerAnimatorChecker() {
    // Two waits take turns, so the set changes only at the edges: once when the pile gets its
    // first child and once when it is empty again. In between, sets chosen by EnterIndoors or
    // LeaveIndoors stay in place.
    for (;;) {
        co_await ember::WaitUntil([this] {
            GameObject* pile = burgirStacker ? burgirStacker->collector.Get() : nullptr;
            return pile && pile->transform().childCount() > 0;
        });
        SetAnimationSet(false, true);
        co_await ember::WaitUntil([this] {
            GameObject* pile = burgirStacker ? burgirStacker->collector.Get() : nullptr;
            // A missing pile counts as empty; otherwise the routine would stay in the carrying
            // state with nothing left to watch.
            return !pile || pile->transform().childCount() == 0;
        });
        SetAnimationSet(false, false);
    }
}

// ---- shooting

void PlayerController::ShootAnimal() {
    StartRoutine(Shoot());
}

ember::Routine PlayerController::Shoot() {
    GameObject* target = targetedAnimal.Get();
    ArrowTarget* animal = target ? target->GetComponent<ArrowTarget>() : nullptr;
    // Written as !(health > 0), so a NaN health is refused like zero. A refused call ends before
    // it changes any state and does not lengthen a block that is already running.
    if (canShoot || !target || !animal || !(animal->CurrentHealth() > 0)) co_return;
    // Set before the first co_await, so a second call in the same frame already ends at the check
    // above.
    canShoot = true;
    GameObject* original = arrow.Get();
    GameObject* from = shootPoint.Get();
    // A missing template or shoot point skips only the arrow; the wait and the resets at the end
    // still run, so the hunter does not stay blocked.
    if (!original || !from) {
        Log::Error("PlayerController " + gameObject().Path() +
                   ": no arrow template or shoot point; no arrow flies");
    } else {
        ember::World& world = gameObject().world();
        GameObject* shot = world.Instantiate(*original, &from->transform());
        auto* flight = shot->GetComponent<Arrow>();
        if (flight) flight->playerArrow = true;
        // A target without hit points is aimed at its body.
        const auto& points = animal->ArrowHitPoints();
        GameObject* point = target;
        if (!points.empty()) {
            // The index goes straight into points, so the upper bound has to be exclusive: three
            // points give 0, 1 or 2. An empty entry falls back to the target's body.
            const int i = world.random().RangeInt(0, static_cast<int>(points.size()));
            if (GameObject* p = points[i].Get()) point = p;
        }
        if (flight) flight->target = Ref<GameObject>(point);
        // Detached with its world placement kept, so the arrow leaves from the shoot point but
        // does not follow the hunter's later moves. The scale is set after this, when there is no
        // parent left to multiply it.
        shot->transform().SetParent(nullptr, true);
        shot->transform().localScale = ember::Vec3(1.0f);
        animal->SetArrowIn(shot);
        // Read once: the turn and the jump both use this spot, even if the animal moves on during
        // the flight.
        const ember::Vec3 aim = point->transform().position();
        world.tweens().LookAt(shot, aim, 0.1f);
        if (GameManager* manager = GameManager::instance)
            manager->hapticManager.PlayHaptic("PlayerShootingArrow");
        // The callback holds a Ref, not the raw pointer, because the arrow may be gone before the
        // jump ends; ArrowLanded tests for that.
        Ref<GameObject> flying(shot);
        ember::TweenHandle jump = world.tweens().Jump(shot, aim, arrowJumpPower, 1, arrowMisvlisDro);
        if (!arrowCurve.keys.empty()) jump.SetEase(arrowCurve);
        jump.OnComplete([flying] { ArrowLanded(flying); });
    }
    // Counted from the release, not the landing: with the defaults the arrow lands after 0.3 and
    // the next shot is free after 0.5. The local target and animal pointers may be stale after
    // this wait, so only members are used below.
    co_await ember::Wait(shootingTime);
    if (ember::Animator* bow = crossbowAnimator.Get()) bow->SetBool("Shooting", false);
    canShoot = false;
}

void PlayerController::ArrowLanded(Ref<GameObject> arrowObject) {
    GameObject* shot = arrowObject.Get();
    if (!shot) return;
    ember::World& world = shot->world();
    const GameManager* manager = GameManager::instance;
    // Scheduled before the target is looked up, so an arrow whose target is gone is removed too.
    // Without a manager the delay is 0.
    world.Destroy(shot, manager ? manager->arrowInAnimalTime : 0);
    PlayerController* player = instance;
    GameObject* target = player ? player->targetedAnimal.Get() : nullptr;
    if (!target) return;
    if (auto* animal = target->GetComponent<ArrowTarget>()) animal->DamageAnimal();
    if (GameManager* m = GameManager::instance) m->audioManager.PlayAudio("ArrowHIt");
    auto* flight = shot->GetComponent<Arrow>();
    // This is the point picked in Shoot, or the target itself when there was none; as its child,
    // the stuck arrow moves along with it.
    if (GameObject* stuckIn = flight ? flight->target.Get() : nullptr)
        shot->transform().SetParent(&stuckIn->transform(), true);
}

// ---- forced move and alert

void PlayerController::KickPlayer(ember::Vec3 kickPosition) {
    StartRoutine(WaitFrame(kickPosition));
}

ember::Routine PlayerController::WaitFrame(ember::Vec3 kickPosition) {
    PlayerMovement* movement = playerMovement.Get();
    ember::CharacterController* mover = movement ? movement->characterController.Get() : nullptr;
    // The mover stays off from here until the frame end after the move, so it does not act while
    // the position is set. Without a mover the hunter is still moved.
    if (mover) mover->SetEnabled(false);
    co_await ember::EndOfFrame();
    const ember::Vec3 at = transform().position();
    // The height is kept: a kick to (3, 0, 5) takes a hunter at (1, 2, 1) to (3, 2, 5).
    transform().SetPosition(ember::Vec3(kickPosition.x, at.y, kickPosition.z));
    co_await ember::EndOfFrame();
    if (mover) mover->SetEnabled(true);
}

void PlayerController::ShowFullText() {
    GameObject* alert = alertBox.Get();
    // The box's own active state marks a running flash, so repeated calls start no second routine
    // that could hide a later alert early.
    if (!alert || alert->activeSelf()) return;
    alert->SetActive(true);
    StartRoutine(AlertBoxFlashRoutine());
}

ember::Routine PlayerController::AlertBoxFlashRoutine() {
    co_await ember::WaitRealtime(1);
    if (GameObject* alert = alertBox.Get()) alert->SetActive(false);
}

const std::vector<ember::Image*>& PlayerController::RangeImages() {
    // A flag marks the search as done, not a filled list, so ranges without images are not
    // searched on every call. Ranges added after the first call are not picked up.
    if (!rangeImagesGathered) {
        rangeImagesGathered = true;
        for (const Ref<GameObject>& range : ranges) {
            GameObject* r = range.Get();
            ember::Transform* marker = r ? r->transform().GetChild(1) : nullptr;
            for (int i = 0; marker && i < 2; ++i)
                if (ember::Transform* child = marker->GetChild(i))
                    if (auto* image = child->gameObject().GetComponent<ember::Image>())
                        rangeImages.emplace_back(image);
        }
    }
    // Rebuilt on each call so that destroyed images drop out. The caller gets a reference to this
    // member, which the next call overwrites, so the pointers should not be kept.
    liveRangeImages.clear();
    for (const Ref<ember::Image>& image : rangeImages)
        if (ember::Image* im = image.Get()) liveRangeImages.push_back(im);
    return liveRangeImages;
}

// ---- stored upgrades

void PlayerController::RestoreUpgrades() {
    damage = SaveSystemManager::LoadField("damage", damage);
    ApplyUpgradeLevels();
}

void PlayerController::ApplyUpgradeLevels() {
    const GameManager* manager = GameManager::instance;
    if (!manager) return;
    const int damageLevel = manager->UpgradeLevel(GameManager::kDamageUpgrade);
    if (damageLevel >= 0) {
        // Only logged: at level 3 with three models, the loop below matches no index and hides
        // them all.
        if (damageLevel >= static_cast<int>(bowUpgrades.size()))
            Log::Error("GameManager: damage level " + std::to_string(damageLevel) +
                       " has no bow model (the player has " + std::to_string(bowUpgrades.size()) + ")");
        for (std::size_t i = 0; i < bowUpgrades.size(); ++i)
            if (GameObject* bow = bowUpgrades[i].Get()) bow->SetActive(static_cast<int>(i) == damageLevel);
    }
    const int hunterLevel = manager->UpgradeLevel(GameManager::kHunterUpgrade);
    if (hunterLevel >= 0) {
        if (hunterLevel >= static_cast<int>(ranges.size()))
            Log::Error("GameManager: helper level " + std::to_string(hunterLevel) +
                       " has no range volume (the player has " + std::to_string(ranges.size()) + ")");
        // Unlike the bow loop, this one stops at the stored level: at level 1 of four ranges, 0 is
        // hidden, 1 is shown, and 2 and 3 are left as they were.
        for (int i = 0; i <= hunterLevel && i < static_cast<int>(ranges.size()); ++i)
            if (GameObject* range = ranges[i].Get()) range->SetActive(i == hunterLevel);
    }
}

}  // namespace emberwood
