#pragma once
#include <cstdint>

#include "platform/physics/ColliderPose.h"
#include "platform/physics/ColliderShape.h"
#include "platform/physics/PhysicsHandle.h"

namespace ember {

struct ColliderDesc {
    ColliderShape shape;
    ColliderPose pose;
    bool isTrigger = false;
    bool enabled = true;
    int layer = 0;
    BodyId body;                 // none: a static collider
    std::uint64_t userData = 0;  // handed back untouched; the scene layer keeps its own key here
};

}  // namespace ember
