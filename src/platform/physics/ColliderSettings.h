#pragma once
#include "platform/physics/ColliderShape.h"

namespace ember {

// A collider's own settings, as its component holds them and hands them to the physics space
// (see ColliderDesc): its shape in its object's local space, before the object's scale (the kind
// is fixed by the collider type), and its trigger flag.
struct ColliderSettings {
    ColliderShape shape;
    bool isTrigger = false;

    bool operator==(const ColliderSettings&) const = default;
};

}  // namespace ember
