#pragma once
#include <cstdint>

#include "platform/physics/BodyDesc.h"
#include "platform/physics/ColliderPose.h"
#include "platform/physics/ColliderShape.h"
#include "platform/physics/PhysicsHandle.h"
#include "platform/physics/ScaledShape.h"

namespace ember {

// A snapshot of one collider as the physics space sees it.
struct ColliderInfo {
    ColliderId id;
    ColliderShape shape;
    ColliderPose pose;  // of its object, as last set or as its body carried it
    ScaledShape world;  // the shape as placed in the world
    bool isTrigger = false;
    bool enabled = true;
    int layer = 0;
    BodyId body;                            // none for a static collider
    BodyType bodyType = BodyType::Dynamic;  // meaningful only with a body
    bool sleeping = false;                  // its body is at rest
    std::uint64_t userData = 0;
    std::uint64_t serial = 0;  // creation number: older colliders have smaller ones
};

}  // namespace ember
