#pragma once
#include "platform/reflect/TypeRegistry.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Behaviour.h"

namespace emberwood {

// The grill coming into existence is step 2: the first hog comes out and the tutorial looks
// for the next marker (the one on the hog). Sits on the grill. A grill that stands before its
// step is due (built early, or restored built while an earlier step is stored) waits for the
// step instead of letting it pass, so the tutorial cannot stall on a grill already there.
class TutorialGrill : public ember::Behaviour {
    EMBER_COMPONENT(TutorialGrill)
  public:
    void Start() override;

  private:
    ember::Routine WaitForGrillStep();
    // Completes step 2, lets the first hog out and looks for the next marker.
    void CompleteGrillStep();
};

}  // namespace emberwood
