#pragma once
#include "platform/math/Math.h"

namespace ember {

// Dynamic bodies are moved by the simulation and write their pose back; kinematic bodies are
// moved by their objects and push dynamic ones out of the way; mover bodies belong to a
// character mover (see MoverDesc) and are created only through it.
enum class BodyType { Dynamic, Kinematic, Mover };

struct BodyDesc {
    BodyType type = BodyType::Dynamic;
    float mass = 1.0f;
    bool useGravity = true;
    float drag = 0.0f;          // linear damping, per second
    float angularDrag = 0.05f;  // angular damping, per second
    float friction = 0.6f;
    float restitution = 0.0f;
    Vec3 position{0};  // the body's object, not its centre of mass
    Quat rotation{1, 0, 0, 0};
};

}  // namespace ember
