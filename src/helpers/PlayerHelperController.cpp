/*
 * Runs a hired helper: it collects meat, shoots beside the player, and goes to rest and unload
 * indoors. Trigger callbacks steer most of it, taking up pieces, arming it at the "OutDoor" zone,
 * and disarming and seating it in the "InDoor" zone. Once it sits, PlaceMeat starts PlacerMeat,
 * which waits for the helper before it and then hands over to DelayReceive to move the pieces to
 * the rest pile. Shooting works from the target and the canShoot flag that Update refreshes from
 * the player and the animal list.
 */
#include "helpers/PlayerHelperController.h"

#include <string>

#include "animals/Animal.h"
#include "animals/FollowPlayer.h"
#include "building/Construction.h"
#include "carrying/Resource.h"
#include "carrying/Stacker.h"
#include "core/GameController.h"
#include "core/GameManager.h"
#include "kitchen/TriggerPoint.h"
#include "platform/log/Log.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/scene/World.h"
#include "platform/tween/TweenService.h"
#include "player/CharacterAnimations.h"
#include "player/PlayerController.h"
#include "player/PlayerMovement.h"

namespace emberwood {

namespace {

// An agent has arrived once no more than this is left beyond its stopping distance.
constexpr float kArrivedSlack = 0.05f;

}  // namespace

EMBER_DEFINE_TYPE(PlayerHelperController)
void PlayerHelperController::Reflect(ember::Reflector<PlayerHelperController>& r) {
    r.Field("playerMovement", &PlayerHelperController::playerMovement)
        .Field("stacker", &PlayerHelperController::stacker)
        .Field("helperIndex", &PlayerHelperController::helperIndex)
        .Field("canShoot", &PlayerHelperController::canShoot)
        .Field("targetedAnimal", &PlayerHelperController::targetedAnimal)
        .Field("dajdoma", &PlayerHelperController::dajdoma)
        .Field("moneyPickUpParticle", &PlayerHelperController::moneyPickUpParticle)
        .Field("smokeParticle", &PlayerHelperController::smokeParticle)
        .Field("weapon", &PlayerHelperController::weapon)
        .Field("crossbowAnimator", &PlayerHelperController::crossbowAnimator)
        .Field("arrow", &PlayerHelperController::arrow)
        .Field("shootPoint", &PlayerHelperController::shootPoint)
        .Field("arrowMisvlisDro", &PlayerHelperController::arrowMisvlisDro)
        .Field("arrowJumpPower", &PlayerHelperController::arrowJumpPower)
        .Field("arrowCurve", &PlayerHelperController::arrowCurve)
        .Field("isntInCollider", &PlayerHelperController::isntInCollider)
        .Method("ShootAnimal", &PlayerHelperController::ShootAnimal)
        .Method("PlaceMeat", &PlayerHelperController::PlaceMeat)
        .Method("StopShooting", &PlayerHelperController::StopShooting);
}

void PlayerHelperController::Start() {
    if (PlayerController* player = PlayerController::instance) playerMovement = player->playerMovement;
}

// Counts the children of the stacker's collector, so the number follows the scene hierarchy and
// needs no counter of its own. A missing stacker or collector counts as 0.
int PlayerHelperController::CarriedCount() const {
    const Stacker* stack = stacker.Get();
    const ember::GameObject* collector = stack ? stack->collector.Get() : nullptr;
    return collector ? collector->transform().childCount() : 0;
}

void PlayerHelperController::Update() {
    const PlayerController* player = PlayerController::instance;
    if (!player) return;
    // True means a shot is under way, not that one is allowed: Shoot gives up when it is set. The
    // player's value overwrites the helper's in each Update that finds a player.
    canShoot = player->canShoot;
    const GameController* controller = GameController::instance;
    if (player->targetedAnimal && controller && !controller->animalsList.empty()) {
        // Draws a new animal on each update while the player has a target, so helpers spread their
        // shots. The size is the excluded upper bound: three animals give 0, 1 or 2.
        const int pick = ember::Random::Range(0, static_cast<int>(controller->animalsList.size()));
        targetedAnimal = controller->animalsList[pick];
    }
}

void PlayerHelperController::SetAnimationSet(bool armed) {
    auto* animations = gameObject().GetComponent<CharacterAnimations>();
    ember::Animator* animator = animations ? animations->animator.Get() : nullptr;
    if (animator) animator->SetController(armed ? animations->bowed_animator : animations->unarmed_animator);
}

void PlayerHelperController::OnTriggerEnter(ember::Collider& other) {
    ember::GameObject& o = other.gameObject();
    if (o.CompareTag("Resource")) {
        GameManager* manager = GameManager::instance;
        Resource* piece = o.GetComponent<Resource>();
        if (!manager || !piece || piece->pickedUp || !stacker) return;
        const ResourcesManager& resources = manager->resourcesManager;
        // The helper's own limit: with a capacity of 3, a helper holding 3 leaves the piece where
        // it is.
        if (CarriedCount() >= resources.helperCapacity) return;
        // The limit on the shared count of resource 0, which DelayReceive lowers as pieces reach
        // the pile. With a maximum of 10, a count of 9 lets the piece through and 10 does not.
        if (!(resources.maxCapacity > static_cast<float>(resources.ResourceCount(0)))) return;
        manager->hapticManager.PlayHaptic("MeatPickupHelper");
        piece->GotToStacker(stacker.Get());
    } else if (o.CompareTag("OutDoor")) {
        SetAnimationSet(true);
        if (ember::GameObject* bow = weapon.Get()) bow->SetActive(true);
    }
}

void PlayerHelperController::OnTriggerExit(ember::Collider& other) {
    ember::GameObject& o = other.gameObject();
    if (o.CompareTag("TriggerPoint")) {
        if (TriggerPoint* point = o.GetComponent<TriggerPoint>()) point->TriggerExit();
    } else if (o.CompareTag("Construction")) {
        // The site's own leave also ends the hunter's payment into it.
        if (Construction* site = o.GetComponent<Construction>()) site->OnTriggerExitConstruction();
    }
}

// Called repeatedly while the helper stays in the zone, so each call sets the same state again and
// checks whether the rest place is reached.
void PlayerHelperController::OnTriggerStay(ember::Collider& other) {
    if (isntInCollider || !other.gameObject().CompareTag("InDoor")) return;
    SetAnimationSet(false);
    if (ember::GameObject* bow = weapon.Get()) bow->SetActive(false);
    auto* follow = gameObject().GetComponent<FollowPlayer>();
    // Also stops the shooting, because Shoot ends at once when the helper is not following.
    if (follow) follow->followPlayer = false;
    auto* agent = gameObject().GetComponent<ember::NavMeshAgent>();
    const GameController* controller = GameController::instance;
    // The range check comes before the lookup, since helperIndex comes from outside and restPlace
    // may hold fewer places than there are helpers.
    if (agent && controller && helperIndex >= 0 &&
        helperIndex < static_cast<int>(controller->restPlace.size()))
        if (const ember::GameObject* rest = controller->restPlace[helperIndex].Get())
            agent->SetDestination(rest->transform().position());
    auto* animations = gameObject().GetComponent<CharacterAnimations>();
    // With a stopping distance of 0.5 the helper counts as arrived at 0.55 or less; until then it
    // keeps its walking animation and does not sit.
    if (agent && agent->remainingDistance() > agent->params.stoppingDistance + kArrivedSlack) {
        if (animations) animations->StartMoveAnim(2, false);
        return;
    }
    if (ember::Animator* animator = animations ? animations->animator.Get() : nullptr)
        animator->SetTrigger("Sit");
    // Turns to the campfire only when no tween is running on the helper, so that repeated calls do
    // not restart the turn.
    if (controller)
        if (const ember::GameObject* fire = controller->campfire.Get();
            fire && !ember::IsTweening(&gameObject()))
            ember::Tweens().LookAt(&gameObject(), fire->transform().position(), 0.5f);
}

void PlayerHelperController::ShootAnimal() {
    if (gameObject().activeInHierarchy()) StartRoutine(Shoot());
}

// Fires one arrow at the target picked in Update, then waits out the shooting time before clearing
// the flag. Damage is dealt when the arrow lands, not when it leaves the bow.
ember::Routine PlayerHelperController::Shoot() {
    const auto* follow = gameObject().GetComponent<FollowPlayer>();
    if (!follow || !follow->followPlayer) co_return;  // resting
    ember::GameObject* target = targetedAnimal.Get();
    if (!target) co_return;
    // Comes before the canShoot test, so the helper turns to the animal even when it may not fire
    // yet.
    ember::Tweens().LookAt(&gameObject(), target->transform().position(), 0.1f);
    if (canShoot) co_return;
    canShoot = true;
    ember::GameObject* original = arrow.Get();
    ember::GameObject* from = shootPoint.Get();
    if (original && from) {
        // Made under the shoot point to take its pose, then moved to the top level so that it no
        // longer moves with the helper. The scale is reset because the detached arrow could
        // otherwise keep the scale of its former parents.
        ember::GameObject* shot = ember::Instantiate(*original, &from->transform());
        shot->transform().SetParent(nullptr, true);
        shot->transform().localScale = ember::Vec3(1.0f);
        if (Animal* animal = target->GetComponent<Animal>()) {
            // The animal itself is the mark when it has no hit points or the one drawn is gone.
            ember::GameObject* point = target;
            if (!animal->hitPoints.empty()) {
                const int i = ember::Random::Range(0, static_cast<int>(animal->hitPoints.size()));
                if (ember::GameObject* p = animal->hitPoints[i].Get()) point = p;
            }
            animal->arrowIn = shot;
            // Read once: the arrow flies to where the point was at the shot, even if the animal
            // moves on.
            const ember::Vec3 aim = point->transform().position();
            ember::Tweens().LookAt(shot, aim, 0.1f);
            if (GameManager* manager = GameManager::instance)
                manager->hapticManager.PlayHaptic("PlayerShootingArrow");
            // The callback runs after the flight, when any of the three may be gone, so it holds
            // references it can test and not plain pointers.
            ember::Ref<ember::GameObject> flying = shot;
            ember::Ref<Animal> hit = animal;
            ember::Ref<ember::GameObject> stick = point;
            ember::TweenHandle jump = ember::Tweens().Jump(shot, aim, arrowJumpPower, 1, arrowMisvlisDro);
            if (!arrowCurve.keys.empty()) jump.SetEase(arrowCurve);
            jump.OnComplete([flying, hit, stick] {
                ember::GameObject* a = flying.Get();
                if (!a) return;
                // If the animal is gone there is no damage and nothing to stick to, but the arrow
                // is still removed 0.8 seconds later.
                if (Animal* target = hit.Get()) {
                    target->DamageAnimal();
                    // Looked up only after the damage, which may have removed the point.
                    if (ember::GameObject* p = stick.Get()) a->transform().SetParent(&p->transform(), true);
                }
                ember::Destroy(a, 0.8f);
            });
        } else {
            ember::Destroy(shot, 0.8f);
        }
    }
    PlayerController* player = PlayerController::instance;
    co_await ember::Wait(player ? player->shootingTime : 0.5f);
    if (ember::Animator* bow = crossbowAnimator.Get()) bow->SetBool("Shooting", false);
    // The player is fetched again because it may have changed during the wait. Clearing its flag
    // also clears the helper's, through the next Update.
    if (PlayerController* p = PlayerController::instance) p->canShoot = false;
}

void PlayerHelperController::StopShooting() {
    if (ember::Animator* bow = crossbowAnimator.Get(); bow && bow->HasParameter("Shooting"))
        bow->SetBool("Shooting", false);
    if (auto* animations = gameObject().GetComponent<CharacterAnimations>()) animations->GoIdle();
}

// Finds the helper hired just before this one: the helper in slot 2 gets the one in slot 1. The
// search starts at 1 because slot 0 has nobody before it; that helper, or one not in the list,
// gets null.
PlayerHelperController* PlayerHelperController::Predecessor() const {
    const GameController* controller = GameController::instance;
    if (!controller) return nullptr;
    const auto& helpers = controller->playerHelpers;
    for (std::size_t i = 1; i < helpers.size(); ++i)
        if (helpers[i].Get() == &gameObject())
            return helpers[i - 1] ? helpers[i - 1]->GetComponent<PlayerHelperController>() : nullptr;
    return nullptr;
}

void PlayerHelperController::PlaceMeat() {
    // The event can come again while the helper sits, and a second routine would unload the same
    // pieces alongside the first.
    if (dajdoma) return;
    dajdoma = true;
    StartRoutine(PlacerMeat());
}

ember::Routine PlayerHelperController::PlacerMeat() {
    if (PlayerHelperController* before = Predecessor()) {
        // Helpers unload one after another in hiring order. Holding a reference lets the wait end
        // when the helper before is removed as well as when its hands are empty.
        ember::Ref<PlayerHelperController> ukanaHelper = before;
        co_await ember::WaitUntil([ukanaHelper] { return !ukanaHelper || ukanaHelper->CarriedCount() == 0; });
    }
    co_await ember::EndOfFrame();
    // Counted after the waits, so pieces gained or lost in the meantime are included.
    const int childCount = CarriedCount();
    if (auto* box = gameObject().GetComponent<ember::BoxCollider>()) box->SetEnabled(false);
    StartRoutine(DelayReceive(childCount));
}

ember::Routine PlayerHelperController::DelayReceive(int childCount) {
    const GameController* controller = GameController::instance;
    ember::GameObject* restPlace = controller ? controller->meatRestPlace.Get() : nullptr;
    ember::Transform* restParent = restPlace ? restPlace->transform().parent() : nullptr;
    ember::Ref<Stacker> restPile = restParent ? restParent->gameObject().GetComponent<Stacker>() : nullptr;
    if (!restPile) {
        ember::Log::Error(
            "PlayerHelperController: " + gameObject().Path() +
            " finds no meat rest pile (a Stacker on the parent of the game controller's meatRestPlace)");
        co_return;
    }
    // Each pass takes child 0, so it relies on ReceiveItem moving that piece off the collector.
    // The count only limits the passes; the loop ends early when the collector is empty or the
    // pile is gone.
    for (int i = 0; i < childCount; ++i) {
        // Fetched anew on each pass, because the wait below gives the stacker time to disappear.
        Stacker* own = stacker.Get();
        ember::GameObject* collector = own ? own->collector.Get() : nullptr;
        ember::Transform* first = collector ? collector->transform().GetChild(0) : nullptr;
        if (!first || !restPile) break;
        ember::Ref<ember::GameObject> item = &first->gameObject();
        restPile->ReceiveItem(item.Get(), false);
        co_await ember::Wait(0.1);
        // Cleared only after the piece has had 0.1 seconds to move; while the flag is set,
        // OnTriggerEnter refuses the piece.
        if (ember::GameObject* piece = item.Get())
            if (Resource* resource = piece->GetComponent<Resource>()) resource->pickedUp = false;
        // Lowers the shared count by one for each piece handed over, which makes room under the
        // limit tested in OnTriggerEnter: three pieces take about 0.3 seconds and lower it by 3.
        if (GameManager* manager = GameManager::instance)
            manager->resourcesManager.UpdateResourceCount(-1, 0);
    }
    if (Stacker* pile = restPile.Get()) pile->SetUpStacker(false, false);
}

}  // namespace emberwood
