#pragma once
#include "platform/anim/Animator.h"
#include "platform/math/Math.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Behaviour.h"

namespace emberwood {

// An animal's roaming: it walks to a random reachable point within walkRadius and picks the
// next one when it arrives. The agent is off while the animal may not walk (being spawned,
// dead); an animal held by a promotional script (cpi) ignores wandering altogether.
class AnimalWandering : public ember::Behaviour {
    EMBER_COMPONENT(AnimalWandering)
  public:
    ember::Ref<ember::NavMeshAgent> agent;
    float speed = 1;
    float walkRadius = 4;
    bool canWalk = true;
    bool cpi = false;

    void Start() override;
    void Update() override;

    // A random point of the walkable mesh near walkRadius around the animal that it can walk
    // to. Where none is found (no mesh there, or only mesh it cannot reach, across water) the
    // animal's own position, so it stays and tries again on its next step.
    ember::Vec3 RandomNavMeshLocation() const;

  private:
    ember::Ref<ember::Animator> walkAnimator;  // the animal's own, taken before the first frame
};

}  // namespace emberwood
