#pragma once
#include "platform/physics/Collider.h"

namespace ember {

// A capsule of `radius` and total `height` (caps included) along local axis `direction`
// (0 x, 1 y, 2 z) around `center`.
class CapsuleCollider : public Collider {
    EMBER_COMPONENT(CapsuleCollider)
  public:
    CapsuleCollider() : Collider(ShapeType::Capsule) {}

    ColliderShape LocalShape() const override { return settings.shape; }
};

}  // namespace ember
