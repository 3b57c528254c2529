#pragma once
#include "platform/physics/Collider.h"

namespace ember {

// A ball of `radius` around `center`; under a non-uniform scale it takes the largest axis.
class SphereCollider : public Collider {
    EMBER_COMPONENT(SphereCollider)
  public:
    float radius = 0.5f;

    ColliderShape LocalShape() const override { return ColliderShape::Sphere(radius, center); }
};

}  // namespace ember
