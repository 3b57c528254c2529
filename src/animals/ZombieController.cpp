/*
 * Makes an animal pursue the hunter. Start draws its speed once, and Update writes that speed to
 * the agent, restarts the turn toward the hunter and, while health is above zero, renews the
 * destination.
 */
#include "animals/ZombieController.h"

#include "animals/Animal.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/tween/TweenService.h"
#include "player/PlayerController.h"

namespace emberwood {

EMBER_DEFINE_TYPE(ZombieController)
void ZombieController::Reflect(ember::Reflector<ZombieController>& r) {
    r.Field("animator", &ZombieController::animator).Field("agent", &ZombieController::agent);
}

void ZombieController::Start() {
    speed = gameObject().world().random().RangeFloat(0.9f, 1.2f);
}

void ZombieController::Update() {
    const PlayerController* player = PlayerController::instance;
    ember::NavMeshAgent* nav = agent.Get();
    if (nav) nav->params.speed = speed;
    if (!player) return;
    const ember::Vec3 hunter = player->transform().position();
    ember::TweenService& tweens = gameObject().world().tweens();
    // The turn begun on the previous frame is killed first, or unfinished turns would pile up on
    // the object.
    tweens.Kill(&gameObject());
    tweens.LookAt(&gameObject(), hunter, 0.2f);
    const auto* animal = gameObject().GetComponent<Animal>();
    if (nav && animal && animal->health > 0) nav->SetDestination(hunter);
}

}  // namespace emberwood
