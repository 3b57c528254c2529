#pragma once
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"

namespace emberwood {

class PlayerHelperController;

// Sits beside a helper's animator and passes its animation events on: the sitting pose calls
// PlaceMeat once the helper is down.
class PlayerHelperAnimator : public ember::Behaviour {
    EMBER_COMPONENT(PlayerHelperAnimator)
  public:
    ember::Ref<PlayerHelperController> playerHelper;

    void PlaceMeat();
};

}  // namespace emberwood
