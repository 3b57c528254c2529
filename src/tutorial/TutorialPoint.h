#pragma once
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/GameObject.h"

namespace emberwood {

// The world marker of one tutorial step. The tutorial controller finds it by its number when
// the step is due and shows its view; the two flags say what happens once the step is done.
class TutorialPoint : public ember::Behaviour {
    EMBER_COMPONENT(TutorialPoint)
  public:
    int tutorialPointIndex = 0;
    // After this step is done, look for the next step's marker at once.
    bool findInstantlyNextTutorialPoint = true;
    // After this step is done, store the next step's number.
    bool saveStep = true;
    // What the player sees of the marker (ring, arrow, hand).
    ember::Ref<ember::GameObject> tutorialView;

    // A marker shows nothing until the controller finds it.
    void OnEnable() override;
};

}  // namespace emberwood
