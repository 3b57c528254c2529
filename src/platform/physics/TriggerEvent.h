#pragma once
#include "platform/physics/PhysicsHandle.h"

namespace ember {

enum class TriggerPhase { Enter, Stay, Exit };

// One trigger call for a pair of colliders. `first` is the collider created earlier, so the
// order of calls never depends on anything but the order in which things were made.
struct TriggerEvent {
    TriggerPhase phase = TriggerPhase::Enter;
    ColliderId first;
    ColliderId second;

    bool operator==(const TriggerEvent&) const = default;
};

}  // namespace ember
