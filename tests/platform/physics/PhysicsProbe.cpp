/*
 * Registers the probe type and makes its label settable by field name.
 */
#include "platform/physics/PhysicsProbe.h"

namespace ember::test {

EMBER_DEFINE_TYPE(PhysicsProbe)

void PhysicsProbe::Reflect(Reflector<PhysicsProbe>& r) {
    r.Field("label", &PhysicsProbe::label);
}

}  // namespace ember::test
