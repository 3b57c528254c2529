/*
 * Exposes the box's centre and size to scene data, reaching through the inherited settings into
 * the shape that LocalShape returns.
 */
#include "platform/physics/BoxCollider.h"

namespace ember {

EMBER_DEFINE_TYPE(BoxCollider)

void BoxCollider::Reflect(Reflector<BoxCollider>& r) {
    r.Base<Collider>()
        .Field("center", &BoxCollider::settings, &ColliderSettings::shape, &ColliderShape::center)
        .Field("size", &BoxCollider::settings, &ColliderSettings::shape, &ColliderShape::size);
}

}  // namespace ember
