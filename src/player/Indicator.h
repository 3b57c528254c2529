#pragma once
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/GameObject.h"

namespace emberwood {

// A pointer toward a target (the tutorial's current point): shown while the target is farther
// than distanceToHide on the ground plane (and, with haveMaxDistance, no farther than
// maxDistanceToHide in a straight line), popping up when it appears and turned to the target
// every frame.
class Indicator : public ember::Behaviour {
    EMBER_COMPONENT(Indicator)
  public:
    float distanceToHide = 2;
    float maxDistanceToHide = 50;
    bool haveMaxDistance = false;
    ember::Ref<ember::GameObject> indicatorObj;
    ember::Ref<ember::GameObject> target;

    void LateUpdate() override;

  private:
    void Hide();
};

}  // namespace emberwood
