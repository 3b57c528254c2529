#pragma once
#include <string>

#include "platform/math/Math.h"

namespace emberwood {

// What the autopilot is after this frame: walk to a place and stand there, or tap a button.
struct Goal {
    enum class Kind { Idle, Walk, Tap };
    Kind kind = Kind::Idle;
    std::string what;           // for people: "serve the cooked meat at the counter"
    ember::Vec3 target{0.0f};   // Walk: where to stand
    float arriveRadius = 0.4f;  // Walk: close enough to stop
    ember::Vec2 tap{0.0f};      // Tap: window pixel

    bool operator==(const Goal& other) const = default;
};

}  // namespace emberwood
