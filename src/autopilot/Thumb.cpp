/*
 * Turns a wanted ground direction into stick input and that into touch events, with `down_`,
 * `origin_` and `at_` carrying the touch from frame to frame.
 */
#include "autopilot/Thumb.h"

#include <cmath>

namespace emberwood {

namespace {

ember::InputEvent Touch(ember::InputEventType type, ember::Vec2 at) {
    return ember::InputEvent::Touch(type, Thumb::kPointer, at);
}

}  // namespace

ember::Vec2 Thumb::StickFor(ember::Vec3 wanted, ember::Vec3 forward, ember::Vec3 right) {
    // Solve wanted = right * h + forward * v on the ground plane.
    float det = right.x * forward.z - forward.x * right.z;
    // Parallel or zero camera directions give no unique solution, and dividing would blow up.
    if (std::fabs(det) < 1e-6f) return ember::Vec2(0.0f);
    float h = (wanted.x * forward.z - forward.x * wanted.z) / det;
    float v = (right.x * wanted.z - wanted.x * right.z) / det;
    float length = std::hypot(h, v);
    // Push strength comes from the wanted length, capped at 1; h and v supply only the direction,
    // so camera vectors need not be unit length.
    float strength = std::fmin(1.0f, std::hypot(wanted.x, wanted.z));
    if (length < 1e-6f) return ember::Vec2(0.0f);
    return ember::Vec2(h, v) * (strength / length);
}

void Thumb::Push(ember::Vec3 wanted, const Sight& sight, std::vector<ember::InputEvent>& events) {
    ember::Vec2 stick = StickFor(wanted, sight.cameraForward, sight.cameraRight);
    if (!sight.stickSeen || (stick.x == 0 && stick.y == 0)) {
        Lift(events);
        return;
    }
    if (!down_) {
        events.push_back(Touch(ember::InputEventType::PointerDown, sight.stickAnchor));
        down_ = true;
        origin_ = at_ = sight.stickAnchor;
    }
    // Window pixels grow downwards; the stick's vertical grows upwards.
    ember::Vec2 to = origin_ + ember::Vec2(stick.x, -stick.y) * sight.stickReach;
    // A thumb held steady sends no move events.
    if (std::fabs(to.x - at_.x) > 0.01f || std::fabs(to.y - at_.y) > 0.01f) {
        events.push_back(Touch(ember::InputEventType::PointerMove, to));
        at_ = to;
    }
}

void Thumb::Lift(std::vector<ember::InputEvent>& events) {
    if (!down_) return;
    events.push_back(Touch(ember::InputEventType::PointerUp, at_));
    down_ = false;
}

}  // namespace emberwood
