#pragma once
#include "platform/reflect/TypeRegistry.h"

namespace emberwood {

// How the hunter walks under the joystick.
struct MovementManager {
    EMBER_RECORD(MovementManager)
  public:
    float playerMoveSpeed = 0;      // units per second at full deflection
    float playerRotationSpeed = 0;  // turn interpolation factor per second
};

}  // namespace emberwood
