#pragma once
#include "platform/anim/Animator.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Behaviour.h"

namespace emberwood {

// A chasing animal: it keeps turning toward the hunter and, while alive, walks at it at a
// speed of its own drawn once.
class ZombieController : public ember::Behaviour {
    EMBER_COMPONENT(ZombieController)
  public:
    ember::Ref<ember::Animator> animator;
    ember::Ref<ember::NavMeshAgent> agent;

    void Start() override;
    void Update() override;

    float ChaseSpeed() const { return speed; }

  private:
    float speed = 1;
    float dro = 0;
};

}  // namespace emberwood
