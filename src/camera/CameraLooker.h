#pragma once
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Behaviour.h"

namespace emberwood {

// Turns its object each frame to face the camera of the rig's active main view.
class CameraLooker : public ember::Behaviour {
    EMBER_COMPONENT(CameraLooker)
  public:
    bool look = true;

    void Update() override;
};

}  // namespace emberwood
