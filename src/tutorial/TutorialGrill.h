#pragma once
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Behaviour.h"

namespace emberwood {

// The grill coming into existence is step 2: the first hog comes out and the tutorial looks
// for the next marker (the one on the hog). Sits on the grill.
class TutorialGrill : public ember::Behaviour {
    EMBER_COMPONENT(TutorialGrill)
  public:
    void Start() override;
};

}  // namespace emberwood
