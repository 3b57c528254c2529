#include "platform/physics/SphereCollider.h"

namespace ember {

EMBER_DEFINE_TYPE(SphereCollider)

void SphereCollider::Reflect(Reflector<SphereCollider>& r) {
    r.Base<Collider>()
        .Field("center", &SphereCollider::desc, &ColliderDesc::shape, &ColliderShape::center)
        .Field("radius", &SphereCollider::desc, &ColliderDesc::shape, &ColliderShape::radius);
}

}  // namespace ember
