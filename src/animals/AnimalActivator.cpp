/*
 * Switches the referenced animal object on, either at start, on a key press or through a bound
 * call.
 */
#include "animals/AnimalActivator.h"

#include "platform/input/Keyboard.h"

namespace emberwood {

EMBER_DEFINE_TYPE(AnimalActivator)
void AnimalActivator::Reflect(ember::Reflector<AnimalActivator>& r) {
    r.Field("animal", &AnimalActivator::animal)
        .Field("activeOnStart", &AnimalActivator::activeOnStart)
        .Method("ActivateAnimal", &AnimalActivator::ActivateAnimal);
}

void AnimalActivator::Start() {
    if (activeOnStart) ActivateAnimal();
}

void AnimalActivator::Update() {
    if (ember::Keyboard::GetKeyDown(ember::Key::H)) ActivateAnimal();
}

void AnimalActivator::ActivateAnimal() {
    // Only an object whose own active flag is off is touched, so repeated calls change nothing and
    // an unset reference is ignored.
    if (ember::GameObject* a = animal.Get(); a && !a->activeSelf()) a->SetActive(true);
}

}  // namespace emberwood
