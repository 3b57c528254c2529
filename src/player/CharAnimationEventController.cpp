/*
 * Turns two animation events into actions of the hunter and its helpers. One sets a shooting
 * trigger on the characters' animators; the other plays the shot sound, starts the hunter's Shoot
 * routine and calls ShootAnimal on the helpers by name.
 */
#include "player/CharAnimationEventController.h"

#include "core/GameManager.h"
#include "player/CharacterAnimations.h"
#include "player/HelperHunters.h"
#include "player/PlayerController.h"
#include "player/PlayerMovement.h"

namespace emberwood {

EMBER_DEFINE_TYPE(CharAnimationEventController)
void CharAnimationEventController::Reflect(ember::Reflector<CharAnimationEventController>& r) {
    r.Method("PlayerShoot", &CharAnimationEventController::PlayerShoot)
        .Method("ShootFromCrossbow", &CharAnimationEventController::ShootFromCrossbow);
}

void CharAnimationEventController::PlayerShoot() {
    PlayerController* player = PlayerController::instance;
    if (!player) return;
    const PlayerMovement* movement = player->playerMovement.Get();
    // Without a movement component the hunter counts as standing. Helpers get the hunter's
    // trigger, whatever their own movement.
    const char* trigger = movement && movement->moving ? "Shoot" : "ShootStanding";
    auto* animations = player->gameObject().GetComponent<CharacterAnimations>();
    if (ember::Animator* anim = animations ? animations->animator.Get() : nullptr) anim->SetTrigger(trigger);
    for (ember::GameObject* helper : HelperHunters::All())
        HelperHunters::SetCharacterTrigger(*helper, trigger);
}

void CharAnimationEventController::ShootFromCrossbow() {
    // The sound comes before the checks in Shoot, so it plays even when no arrow flies.
    if (GameManager* manager = GameManager::instance) manager->audioManager.PlayAudio("ArrowShoot");
    PlayerController* player = PlayerController::instance;
    if (!player) return;
    player->StartRoutine(player->Shoot());
    for (ember::GameObject* helper : HelperHunters::All()) HelperHunters::Call(*helper, "ShootAnimal");
}

}  // namespace emberwood
