/*
 * Feeds a character's animator from its walk speed and draws one idle pose when the character
 * comes to rest. The flag randomIdleOnce carries that state between calls, so a caller may report
 * the same low speed again and again without changing the pose. Start gives the empty-handed set
 * to the hunter alone, told apart by its object name.
 */
#include "player/CharacterAnimations.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Random.h"
#include "player/PlayerController.h"

namespace emberwood {

EMBER_DEFINE_TYPE(CharacterAnimations)
void CharacterAnimations::Reflect(ember::Reflector<CharacterAnimations>& r) {
    r.Field("animator", &CharacterAnimations::animator)
        .Field("unarmed_animator", &CharacterAnimations::unarmed_animator)
        .Field("burgered_animator", &CharacterAnimations::burgered_animator)
        .Field("bowed_animator", &CharacterAnimations::bowed_animator)
        .Method("GoIdle", &CharacterAnimations::GoIdle);
}

void CharacterAnimations::Start() {
    if (gameObject().name != "PF_PlayerController") return;
    if (ember::Animator* anim = animator.Get()) anim->SetController(unarmed_animator);
}

void CharacterAnimations::StartMoveAnim(float speed, bool randomIdleAgain) {
    if (randomIdleAgain) randomIdleOnce = false;
    ember::Animator* anim = animator.Get();
    if (anim) anim->SetFloat("speed", speed);
    // At exactly kIdleSpeed neither this test nor the next holds, so no pose is drawn.
    if (speed > kIdleSpeed) randomIdleOnce = false;
    if (speed < kIdleSpeed && !randomIdleOnce) {
        // Set even when there is no animator, so IsRandomIdleChosen reports true after a call at
        // rest.
        randomIdleOnce = true;
        int pose = ember::Random::Range(0, kIdlePoses);
        if (anim) anim->SetFloat("IdleIndex", static_cast<float>(pose));
        // The helpers' rest clears the pose on the hunter's animator, not on their own.
        PlayerController* player = PlayerController::instance;
        CharacterAnimations* hunter =
            player ? player->gameObject().GetComponent<CharacterAnimations>() : nullptr;
        ember::Animator* hunterAnim = hunter ? hunter->animator.Get() : nullptr;
        if (hunterAnim && hunterAnim->GetBool("WithStudents")) hunterAnim->SetBool("WithStudents", false);
    }
}

void CharacterAnimations::GoIdle() {
    if (ember::Animator* anim = animator.Get()) anim->SetTrigger("GoIdle");
}

}  // namespace emberwood
