#pragma once
#include <vector>

#include "carrying/Stacker.h"
#include "platform/anim/Animator.h"
#include "platform/math/AnimationCurve.h"
#include "platform/math/Math.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/render/ParticleEffect.h"
#include "platform/routine/Routine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneSingleton.h"
#include "platform/ui/Image.h"

namespace emberwood {

class Indicator;
class PlayerMovement;

// The hunter: the two stacks it carries (raw meat on the back, cooked meat in the hands), the
// bow, the range volumes and the shot. It reacts to what it walks into by the volume's tag,
// shoots arrows at the animal that the animals' own range handling has made its target, swaps
// the character's animation set by what it carries and where it is, can be moved by force to
// a spot, and flashes an alert when the back stack is full.
class PlayerController : public ember::SceneSingleton<PlayerController> {
    EMBER_COMPONENT(PlayerController)
  public:
    ember::Ref<PlayerMovement> playerMovement;
    ember::Ref<Indicator> tutorialIndicator;
    ember::Ref<Stacker> stacker;        // raw meat on the back
    ember::Ref<Stacker> burgirStacker;  // cooked meat in the hands
    ember::Ref<ember::ParticleEffect> moneyPickUpParticle;
    ember::Ref<ember::ParticleEffect> smokeParticle;
    float damage = 0;  // health taken from an animal per arrow hit
    ember::Ref<ember::GameObject> weapon;
    ember::Ref<ember::Animator> crossbowAnimator;  // bool "Shooting"
    std::vector<ember::Ref<ember::GameObject>> bowUpgrades;
    bool animalIsInRange = false;
    bool canShoot = false;  // a released shot blocks the next one until shootingTime has passed
    float shootingTime = 0.5f;
    std::vector<ember::Ref<ember::GameObject>> ranges;
    ember::Ref<ember::GameObject> targetedAnimal;
    ember::Ref<ember::GameObject> otherTargetedAnimal;
    ember::Ref<ember::GameObject> rangeSprite;
    ember::Ref<ember::GameObject> arrow;  // template, carries Arrow
    ember::Ref<ember::GameObject> shootPoint;
    float arrowMisvlisDro = 0.3f;  // flight time
    float arrowJumpPower = 0.5f;   // height of the arc
    ember::AnimationCurve arrowCurve;
    bool OnCpiScene12 = false;
    ember::Ref<ember::GameObject> alertBox;

    void Awake() override;
    void Start() override;
    void OnTriggerEnter(ember::Collider& other) override;
    void OnTriggerExit(ember::Collider& other) override;

    // One shot at the current target (also bound in scene data).
    void ShootAnimal();
    ember::Routine Shoot();
    // Moves the hunter to kickPosition's x and z with the character mover off around the move.
    void KickPlayer(ember::Vec3 kickPosition);
    // Shows the full-stack alert for one second of real time; ignored while it shows.
    void ShowFullText();

    // Restores the shot damage and shows the bow model and range volume of the stored levels;
    // the game manager's start hook calls it once the levels are loaded.
    void RestoreUpgrades();
    // Shows the bow model of the stored damage level and the range volume of the stored helper
    // level; a level of -1 leaves the scene as it is.
    void ApplyUpgradeLevels();

    // The images the animals tint: children 0 and 1 of child 1 of every range volume, active
    // or not, gathered once.
    const std::vector<ember::Image*>& RangeImages();

  private:
    ember::Routine HamburgerAnimatorChecker();
    ember::Routine WaitFrame(ember::Vec3 kickPosition);
    ember::Routine AlertBoxFlashRoutine();
    void SetAnimationSet(bool armed, bool carrying);
    void PickUp(ember::Collider& other);
    void EnterIndoors();
    void LeaveIndoors();
    // Where the arrow lands: the animal targeted at that moment takes the hit.
    static void ArrowLanded(ember::Ref<ember::GameObject> arrowObject);

    std::vector<ember::Ref<ember::Image>> rangeImages;
    std::vector<ember::Image*> liveRangeImages;
    bool rangeImagesGathered = false;
};

}  // namespace emberwood
