#include "platform/physics/BoxCollider.h"

namespace ember {

EMBER_DEFINE_TYPE(BoxCollider)

void BoxCollider::Reflect(Reflector<BoxCollider>& r) {
    r.Base<Collider>().Field("size", &BoxCollider::size);
}

}  // namespace ember
