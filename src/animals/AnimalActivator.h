#pragma once
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/GameObject.h"

namespace emberwood {

// Holds back an animal that the tutorial lets out later (the first hog). Until then the scene
// value activeOnStart, or the development key H, lets it out so it can be hunted.
class AnimalActivator : public ember::Behaviour {
    EMBER_COMPONENT(AnimalActivator)
  public:
    ember::Ref<ember::GameObject> animal;
    bool activeOnStart = false;

    void Start() override;
    void Update() override;
    // Lets the animal out (bindable).
    void ActivateAnimal();
};

}  // namespace emberwood
