#pragma once
#include <vector>

#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/GameObject.h"

namespace emberwood {

// One arrow in flight: where it flies to and sticks, and the model it shows. Once a damage
// upgrade is bought, each clone shows the arrow of the current level and sets the hunter's
// bow models to that level too (the helpers' arrows included).
class Arrow : public ember::Behaviour {
    EMBER_COMPONENT(Arrow)
  public:
    ember::Ref<ember::GameObject> target;               // the hit point it flies to
    std::vector<ember::Ref<ember::GameObject>> arrows;  // one model per damage level
    bool playerArrow = false;

    void Start() override;
};

}  // namespace emberwood
