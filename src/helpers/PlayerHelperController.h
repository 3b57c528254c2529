#pragma once
#include "platform/anim/Animator.h"
#include "platform/math/AnimationCurve.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/render/ParticleEffect.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"

namespace ember {
class Collider;
}

namespace emberwood {

class PlayerMovement;
class Stacker;

// A hired helper hunter. Outdoors it follows the hunter (its FollowPlayer), shoots at a random
// animal of the level whenever the hunter shoots, and picks up the raw meat it walks over, up
// to its share of the carrying capacity. When the hunter goes indoors it walks to its rest
// place by the campfire, sits down and, once the helper before it has emptied its stack, lays
// its meat on the meat rest pile for the hunter to collect.
class PlayerHelperController : public ember::Behaviour {
    EMBER_COMPONENT(PlayerHelperController)
  public:
    ember::Ref<PlayerMovement> playerMovement;  // the hunter's; set before the first frame
    ember::Ref<Stacker> stacker;
    int helperIndex = 0;  // which rest place of the game controller is this helper's
    bool canShoot = false;
    ember::Ref<ember::GameObject> targetedAnimal;
    bool dajdoma = false;  // the meat was laid down during this rest
    ember::Ref<ember::ParticleEffect> moneyPickUpParticle;
    ember::Ref<ember::ParticleEffect> smokeParticle;
    ember::Ref<ember::GameObject> weapon;
    ember::Ref<ember::Animator> crossbowAnimator;
    ember::Ref<ember::GameObject> arrow;  // template
    ember::Ref<ember::GameObject> shootPoint;
    float arrowMisvlisDro = 0.3f;  // flight time
    float arrowJumpPower = 0.5f;
    ember::AnimationCurve arrowCurve;
    bool isntInCollider = true;  // out with the hunter; false lets the rest behaviour run indoors

    void Start() override;
    void Update() override;
    void OnTriggerEnter(ember::Collider& other) override;
    void OnTriggerStay(ember::Collider& other) override;
    void OnTriggerExit(ember::Collider& other) override;

    // One shot with the hunter's; called for every helper by the hunter's shooting event.
    void ShootAnimal();
    // Lays the carried meat on the meat rest pile, once per rest.
    void PlaceMeat();
    // The hunter's target is gone: bool "Shooting" off on the crossbow, the character back to
    // its walk or rest.
    void StopShooting();

    // Raw-meat pieces in this helper's stack.
    int CarriedCount() const;

  private:
    ember::Routine Shoot();
    ember::Routine PlacerMeat();
    ember::Routine DelayReceive(int childCount);
    void SetAnimationSet(bool armed);
    // The helper before this one in the game controller's list; null for the first.
    PlayerHelperController* Predecessor() const;
};

}  // namespace emberwood
