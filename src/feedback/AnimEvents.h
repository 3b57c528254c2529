#pragma once
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Behaviour.h"

namespace emberwood {

// Lets an animation remove the object that plays it, through the animation event
// "DestroyObject".
class AnimEvents : public ember::Behaviour {
    EMBER_COMPONENT(AnimEvents)
  public:
    void DestroyObject();
};

}  // namespace emberwood
