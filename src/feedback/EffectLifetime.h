#pragma once
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Behaviour.h"

namespace emberwood {

// Ends an effect clone: the object removes itself `seconds` of game time after it starts,
// once its particles have played out. The effect registry keeps nothing it spawns, so every
// effect template carries one.
class EffectLifetime : public ember::Behaviour {
    EMBER_COMPONENT(EffectLifetime)
  public:
    float seconds = 2;

    void Start() override;
};

}  // namespace emberwood
