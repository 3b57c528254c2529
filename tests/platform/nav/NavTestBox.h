#pragma once
// A box collider as far as the navigation mesh sees one: centre, size, trigger flag and the
// enabled flag, read through reflection like the physics colliders.
#include "platform/math/Math.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Behaviour.h"

namespace ember::test {

class NavTestBox : public Behaviour {
    EMBER_COMPONENT(NavTestBox)
  public:
    Vec3 center{0.0f};
    Vec3 size{1.0f};
    bool isTrigger = false;
};

}  // namespace ember::test
