#pragma once
#include "platform/math/Math.h"

namespace ember {

class CameraBrain;
class Transform;

// The main camera as game code reads it: the object of the current world's camera brain, as
// the last camera phase placed it. Without a brain it stands at the origin looking along +z.
class MainCamera {
  public:
    static CameraBrain* Brain();
    static Transform* transform();
    static Vec3 position();
    static Quat rotation();
    static Vec3 forward();
    static Vec3 right();
    static float fieldOfView();
};

}  // namespace ember
