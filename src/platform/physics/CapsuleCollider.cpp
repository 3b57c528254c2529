#include "platform/physics/CapsuleCollider.h"

namespace ember {

EMBER_DEFINE_TYPE(CapsuleCollider)

void CapsuleCollider::Reflect(Reflector<CapsuleCollider>& r) {
    r.Base<Collider>()
        .Field("center", &CapsuleCollider::desc, &ColliderDesc::shape, &ColliderShape::center)
        .Field("radius", &CapsuleCollider::desc, &ColliderDesc::shape, &ColliderShape::radius)
        .Field("height", &CapsuleCollider::desc, &ColliderDesc::shape, &ColliderShape::height)
        .Field("direction", &CapsuleCollider::desc, &ColliderDesc::shape, &ColliderShape::direction);
}

}  // namespace ember
