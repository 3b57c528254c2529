#include "platform/physics/CapsuleCollider.h"

namespace ember {

EMBER_DEFINE_TYPE(CapsuleCollider)

void CapsuleCollider::Reflect(Reflector<CapsuleCollider>& r) {
    r.Base<Collider>()
        .Field("radius", &CapsuleCollider::radius)
        .Field("height", &CapsuleCollider::height)
        .Field("direction", &CapsuleCollider::direction);
}

}  // namespace ember
