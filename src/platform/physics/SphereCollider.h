#pragma once
#include "platform/physics/Collider.h"

namespace ember {

// A ball of `radius` around `center`; under a non-uniform scale it takes the largest axis.
class SphereCollider : public Collider {
    EMBER_COMPONENT(SphereCollider)
  public:
    SphereCollider() : Collider(ShapeType::Sphere) {}

    ColliderShape LocalShape() const override { return settings.shape; }
};

}  // namespace ember
