#include "autopilot/UiPresser.h"

namespace emberwood {

namespace {

ember::InputEvent Touch(ember::InputEventType type, ember::Vec2 at) {
    ember::InputEvent e;
    e.type = type;
    e.pointerId = UiPresser::kPointer;
    e.touch = true;
    e.position = at;
    return e;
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
    if (fresh_) {
        fresh_ = false;
        return;
    }
    events.push_back(Touch(ember::InputEventType::PointerUp, at_));
    down_ = false;
}

}  // namespace emberwood
