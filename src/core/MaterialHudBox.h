#pragma once
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Behaviour.h"
#include "platform/ui/Text.h"

namespace emberwood {

// One counter of the HUD: its label.
class MaterialHudBox : public ember::Behaviour {
    EMBER_COMPONENT(MaterialHudBox)
  public:
    ember::Ref<ember::Text> countTxt;
};

}  // namespace emberwood
