/*
 * Publishes the ball's centre and radius after Collider's own fields, each reached through the
 * shape held inside `settings`.
 */
#include "platform/physics/SphereCollider.h"

namespace ember {

EMBER_DEFINE_TYPE(SphereCollider)

void SphereCollider::Reflect(Reflector<SphereCollider>& r) {
    r.Base<Collider>()
        .Field("center", &SphereCollider::settings, &ColliderSettings::shape, &ColliderShape::center)
        .Field("radius", &SphereCollider::settings, &ColliderSettings::shape, &ColliderShape::radius);
}

}  // namespace ember
