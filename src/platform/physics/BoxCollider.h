#pragma once
#include "platform/physics/Collider.h"

namespace ember {

// A box of `size` (full edge lengths) around `center`, scaled and turned with its object.
class BoxCollider : public Collider {
    EMBER_COMPONENT(BoxCollider)
  public:
    BoxCollider() : Collider(ShapeType::Box) {}

    ColliderShape LocalShape() const override { return settings.shape; }
};

}  // namespace ember
