#include "platform/physics/BoxCollider.h"

namespace ember {

EMBER_DEFINE_TYPE(BoxCollider)

void BoxCollider::Reflect(Reflector<BoxCollider>& r) {
    r.Base<Collider>()
        .Field("center", &BoxCollider::desc, &ColliderDesc::shape, &ColliderShape::center)
        .Field("size", &BoxCollider::desc, &ColliderDesc::shape, &ColliderShape::size);
}

}  // namespace ember
