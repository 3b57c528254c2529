#pragma once
#include "platform/math/Math.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/GameObject.h"

namespace emberwood {

// Walks a character (a helper hunter) after its target over the navigation mesh while
// followPlayer is on, and animates it with the hunter's own walk speed while it moves.
class FollowPlayer : public ember::Behaviour {
    EMBER_COMPONENT(FollowPlayer)
  public:
    ember::Ref<ember::GameObject> target;
    ember::Ref<ember::NavMeshAgent> nav;
    bool followPlayer = false;

    void Start() override;
    void FixedUpdate() override;

  private:
    ember::Vec3 velocity{0.0f};
};

}  // namespace emberwood
