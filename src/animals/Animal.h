#pragma once
#include <vector>

#include "platform/anim/Animator.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/GameObject.h"
#include "player/ArrowTarget.h"

namespace emberwood {

class AnimalWandering;

// A huntable creature: its health, its reaction to arrow hits (hit animation, health bar,
// flash, shake, hit effect), its death below 1 health with a push along the last arrow, and,
// from the range volumes it stays in, the hunter's targeting: the first animal in range while
// the hunter has none becomes the target and keeps the crossbow shooting.
class Animal : public ember::Behaviour, public ArrowTarget {
    EMBER_COMPONENT(Animal)
  public:
    float health = 1;  // the scene value is the full health
    float maxHealth = 1;
    ember::Ref<ember::GameObject> animalMeshes;  // the model, with the death animation and the meat drop
    float defSpeed = 0;
    float slowSpeed = 0;
    ember::Ref<ember::Animator> animator;       // trigger "Clicked"; "Walk" from the wandering
    ember::Ref<ember::Animator> deathAnimator;  // bool "Dead"
    ember::Ref<ember::GameObject> particlePos;
    std::vector<ember::Ref<ember::GameObject>> hitPoints;
    ember::Ref<ember::GameObject> arrowIn;  // the last arrow shot at it
    ember::Ref<ember::MeshRenderer> animalMesh;
    ember::Material defMaterial;
    ember::Material damageMaterial;
    ember::Ref<ember::GameObject> canvas;  // the health bar's, hidden until the first hit
    ember::Ref<ember::GameObject> healthBar;

    void Start() override;
    void OnTriggerEnter(ember::Collider& other) override;
    void OnTriggerStay(ember::Collider& other) override;
    void OnTriggerExit(ember::Collider& other) override;

    void DamageAnimal() override;
    void PushAnimal();
    ember::Routine CheckTrigger();

    bool IsDead() const { return died; }
    bool IsPushed() const { return canPush; }
    // Animals killed since the game scene last started.
    static int KilledCount() { return killed; }
    static void ResetKilledCount() { killed = 0; }

    float CurrentHealth() const override { return health; }
    const std::vector<ember::Ref<ember::GameObject>>& ArrowHitPoints() const override { return hitPoints; }
    void SetArrowIn(ember::GameObject* arrow) override { arrowIn = ember::Ref<ember::GameObject>(arrow); }

  private:
    ember::Routine FlashEffect();
    void Die();
    void TintRanges(bool inRange) const;
    void SpawnHitEffect() const;

    ember::Ref<AnimalWandering> wandering;  // its own, taken before the first frame
    bool canPush = false;
    bool died = false;
    static inline int killed = 0;
};

}  // namespace emberwood
