/*
 * Steers a character's agent to its target on the fixed step and plays the move animation from the
 * agent's velocity. Start looks up the agent; without one FixedUpdate does nothing.
 */
#include "animals/FollowPlayer.h"

#include "player/CharacterAnimations.h"
#include "player/PlayerController.h"
#include "player/PlayerMovement.h"

namespace emberwood {

EMBER_DEFINE_TYPE(FollowPlayer)
void FollowPlayer::Reflect(ember::Reflector<FollowPlayer>& r) {
    r.Field("target", &FollowPlayer::target)
        .Field("nav", &FollowPlayer::nav)
        .Field("followPlayer", &FollowPlayer::followPlayer);
}

void FollowPlayer::Start() {
    nav = ember::Ref<ember::NavMeshAgent>(gameObject().GetComponent<ember::NavMeshAgent>());
}

void FollowPlayer::FixedUpdate() {
    ember::NavMeshAgent* agent = nav.Get();
    if (!agent) return;
    if (followPlayer)
        if (ember::GameObject* goal = target.Get()) agent->SetDestination(goal->transform().position());
    // The animation depends on velocity, not on followPlayer, so a character still moving after
    // the flag goes off keeps its walk.
    const ember::Vec3 v = agent->velocity();
    if (v.x * v.x + v.y * v.y + v.z * v.z > 0) {
        const PlayerController* player = PlayerController::instance;
        // With no hunter or no movement script the speed passed on is 0.
        const PlayerMovement* movement = player ? player->playerMovement.Get() : nullptr;
        if (auto* animations = gameObject().GetComponent<CharacterAnimations>())
            animations->StartMoveAnim(movement ? movement->animSpeed : 0, false);
    }
}

}  // namespace emberwood
