#pragma once
#include "platform/physics/Collider.h"

namespace ember {

// A capsule of `radius` and total `height` (caps included) along local axis `direction`
// (0 x, 1 y, 2 z) around `center`.
class CapsuleCollider : public Collider {
    EMBER_COMPONENT(CapsuleCollider)
  public:
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;

    ColliderShape LocalShape() const override {
        return ColliderShape::Capsule(radius, height, direction, center);
    }
};

}  // namespace ember
