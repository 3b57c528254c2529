/*
 * Exposes the capsule's dimensions and axis to scene data after the fields of the base collider.
 * They are written straight into the inherited settings' shape, which LocalShape hands back whole,
 * so no second copy needs keeping in step.
 */
#include "platform/physics/CapsuleCollider.h"

namespace ember {

EMBER_DEFINE_TYPE(CapsuleCollider)

void CapsuleCollider::Reflect(Reflector<CapsuleCollider>& r) {
    r.Base<Collider>()
        .Field("center", &CapsuleCollider::settings, &ColliderSettings::shape, &ColliderShape::center)
        .Field("radius", &CapsuleCollider::settings, &ColliderSettings::shape, &ColliderShape::radius)
        .Field("height", &CapsuleCollider::settings, &ColliderSettings::shape, &ColliderShape::height)
        .Field("direction", &CapsuleCollider::settings, &ColliderSettings::shape, &ColliderShape::direction);
}

}  // namespace ember
