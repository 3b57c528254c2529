/*
 * Exposes to reflection a method that destroys the whole object, not just this component.
 */
#include "feedback/AnimEvents.h"

#include "platform/scene/World.h"

namespace emberwood {

EMBER_DEFINE_TYPE(AnimEvents)
void AnimEvents::Reflect(ember::Reflector<AnimEvents>& r) {
    r.Method("DestroyObject", &AnimEvents::DestroyObject);
}

void AnimEvents::DestroyObject() {
    ember::Destroy(&gameObject());
}

}  // namespace emberwood
