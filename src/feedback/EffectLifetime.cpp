/*
 * Schedules the object's destruction once, in Start, so changing the delay later has no effect on
 * it.
 */
#include "feedback/EffectLifetime.h"

#include "platform/scene/World.h"

namespace emberwood {

EMBER_DEFINE_TYPE(EffectLifetime)
void EffectLifetime::Reflect(ember::Reflector<EffectLifetime>& r) {
    r.Field("seconds", &EffectLifetime::seconds);
}

void EffectLifetime::Start() {
    ember::Destroy(&gameObject(), seconds);
}

}  // namespace emberwood
