#include "platform/physics/SphereCollider.h"

namespace ember {

EMBER_DEFINE_TYPE(SphereCollider)

void SphereCollider::Reflect(Reflector<SphereCollider>& r) {
    r.Base<Collider>().Field("radius", &SphereCollider::radius);
}

}  // namespace ember
