/*
 * Spreads a tap over frames: Tap sends the down event, the first Update after it only clears
 * `fresh_`, and the next one sends the up event.
 */
#include "autopilot/UiPresser.h"

namespace emberwood {

namespace {

ember::InputEvent Touch(ember::InputEventType type, ember::Vec2 at) {
    return ember::InputEvent::Touch(type, UiPresser::kPointer, at);
}

}  // namespace

void UiPresser::Tap(ember::Vec2 pixel, std::vector<ember::InputEvent>& events) {
    if (down_) return;
    events.push_back(Touch(ember::InputEventType::PointerDown, pixel));
    down_ = true;
    fresh_ = true;
    at_ = pixel;
}

void UiPresser::Update(std::vector<ember::InputEvent>& events) {
    if (!down_) return;
    // Keeps the release out of the batch that carries the press when Update follows Tap in the
    // same frame.
    if (fresh_) {
        fresh_ = false;
        return;
    }
    events.push_back(Touch(ember::InputEventType::PointerUp, at_));
    down_ = false;
}

}  // namespace emberwood
