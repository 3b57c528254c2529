/*
 * Plays a scripted chase and catch around the hunter. OnTriggerEnter sets followPlayer and raises
 * the agent's speed, Update then keeps steering the agent to hitPoint, and CatchLoop, started in
 * Start, waits on CaughtUp before it runs Catch and the timed aftermath. followPlayer ties them
 * together: the trigger sets it, Catch clears it, and while it is false CaughtUp reports no catch.
 */
#include "animals/CPIPlayerController.h"

#include "core/GameManager.h"
#include "platform/log/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/World.h"
#include "platform/tween/TweenService.h"
#include "player/CharacterAnimations.h"
#include "player/PlayerController.h"

namespace emberwood {

using ember::GameObject;

EMBER_DEFINE_TYPE(CPIPlayerController)
void CPIPlayerController::Reflect(ember::Reflector<CPIPlayerController>& r) {
    r.Field("cpiPlayer", &CPIPlayerController::cpiPlayer)
        .Field("animalWandering", &CPIPlayerController::animalWandering)
        .Field("animal", &CPIPlayerController::animal)
        .Field("hitPoint", &CPIPlayerController::hitPoint)
        .Field("followPlayer", &CPIPlayerController::followPlayer)
        .Field("jumpPoint", &CPIPlayerController::jumpPoint)
        .Field("range", &CPIPlayerController::range)
        .Field("enterDoorRange", &CPIPlayerController::enterDoorRange)
        .Field("armatureOfBow", &CPIPlayerController::armatureOfBow);
}

void CPIPlayerController::Start() {
    StartRoutine(CatchLoop());
}

// The agent is reached through the wandering script, whose Start fills it in. The result is null
// when the script or the agent is missing, so callers test it.
ember::NavMeshAgent* CPIPlayerController::Agent() const {
    const AnimalWandering* wandering = animalWandering.Get();
    return wandering ? wandering->agent.Get() : nullptr;
}

void CPIPlayerController::OnTriggerEnter(ember::Collider& other) {
    if (!other.gameObject().CompareTag("BigAnimal")) return;
    if (Animal* big = animal.Get()) {
        if (ember::Animator* anim = big->animator.Get()) {
            // Run is raised and a Walk trigger still pending is cleared, so that it cannot pull
            // the animator back to walking.
            anim->SetTrigger("Run");
            anim->ResetTrigger("Walk");
        }
    }
    followPlayer = true;
    if (ember::NavMeshAgent* agent = Agent()) agent->params.speed = kChaseSpeed;
}

void CPIPlayerController::Update() {
    // The destination is a position, not an object, so it is set again each frame to track a
    // hitPoint that moves.
    if (followPlayer) {
        const GameObject* target = hitPoint.Get();
        if (ember::NavMeshAgent* agent = Agent(); agent && target)
            agent->SetDestination(target->transform().position());
    }
    if (cpiPlayer) {
        GameObject* bow = armatureOfBow.Get();
        const GameManager* manager = GameManager::instance;
        if (!bow || !manager) return;
        // Levels past the second keep the bow as the scene data has it.
        switch (manager->UpgradeLevel(GameManager::kDamageUpgrade)) {
            case 0:
                // The scale is assigned, not multiplied, so repeating it every frame does not
                // compound: level 0 gives 1.5 and level 1 gives 2.
                bow->transform().localScale = ember::Vec3(1.5f);
                break;
            case 1:
                bow->transform().localScale = ember::Vec3(2.0f);
                break;
            default:
                break;
        }
    }
}

// Measures to the animal itself, not to hitPoint, and a distance of exactly 3 counts as caught.
bool CPIPlayerController::CaughtUp() const {
    const Animal* big = animal.Get();
    if (!followPlayer || !big) return false;
    return ember::math::Distance(transform().position(), big->transform().position()) <= kCatchDistance;
}

void CPIPlayerController::PlayOwnState(const std::string& state) const {
    const CharacterAnimations* character = gameObject().GetComponent<CharacterAnimations>();
    ember::Animator* anim = character ? character->animator.Get() : nullptr;
    EMBER_ERROR_IF(!anim,
                   "CPIPlayerController " + gameObject().Path() + ": no character animator to play " + state);
    anim->Play(state);
}

void CPIPlayerController::Catch() {
    ++catches_;
    PlayOwnState("Falling");
    // The volume stays off until CatchLoop turns it on again 5 s later.
    if (GameObject* door = enterDoorRange.Get()) door->SetActive(false);
    if (ember::NavMeshAgent* agent = Agent()) agent->SetStopped(true);
    if (Animal* big = animal.Get())
        if (ember::Animator* anim = big->animator.Get()) anim->SetTrigger("Peck");
    // From here Update stops re-aiming the agent, and CatchLoop's next wait holds until the
    // trigger starts another chase.
    followPlayer = false;
    // With cpi off, AnimalWandering::Update no longer returns early and can steer this animal
    // again.
    if (AnimalWandering* wandering = animalWandering.Get()) wandering->cpi = false;

    PlayerController* player = PlayerController::instance;
    const GameObject* landing = jumpPoint.Get();
    EMBER_ERROR_IF(!player || !landing, "CPIPlayerController " + gameObject().Path() +
                                            ": no hunter or no jump point; the hunter is not thrown");
    // The callback runs after this call has returned, so it holds a Ref and does nothing if the
    // script is gone by then.
    ember::Ref<CPIPlayerController> self(this);
    gameObject()
        .world()
        .tweens()
        .Jump(&player->gameObject(), landing->transform().position(), 10, 1, 2)
        .SetEase(ember::Ease::Linear)
        .OnComplete([self] {
            if (const CPIPlayerController* script = self.Get()) script->PlayOwnState("Getting Up");
        });
}

// Times after a catch add up from the waits: the agent is released at 0.5 s, the collider goes at
// 2 s, and the two volumes return at 5 s.
ember::Routine CPIPlayerController::CatchLoop() {
    for (;;) {
        // A chase begun during the aftermath is noticed only once the loop is back here.
        co_await ember::WaitUntil([this] { return CaughtUp(); });
        Catch();
        co_await ember::Wait(0.5);
        if (ember::NavMeshAgent* agent = Agent()) {
            agent->params.speed = kReleasedSpeed;
            agent->SetStopped(false);
        }
        co_await ember::Wait(1.5);
        // Removes the collider component, not the animal; if a later catch finds none, the step is
        // skipped.
        if (Animal* big = animal.Get())
            if (auto* volume = big->gameObject().GetComponent<ember::SphereCollider>())
                ember::Destroy(volume);
        co_await ember::Wait(3);
        if (GameObject* r = range.Get()) r->SetActive(true);
        if (GameObject* door = enterDoorRange.Get()) door->SetActive(true);
    }
}

}  // namespace emberwood
