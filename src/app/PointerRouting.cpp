/*
 * Passes a frame's pointer events to the world's UiSystem in the order they came, and turns the
 * keys now held into two axis values. The axes come from Keyboard's state and not from the event
 * list, so key events must reach Keyboard first, as InputRouter::Apply makes sure. Without a
 * UiSystem both routes do nothing.
 */
#include "app/PointerRouting.h"

#include "platform/input/Keyboard.h"
#include "platform/scene/World.h"
#include "platform/ui/UiSystem.h"

namespace ember {

namespace {

// True when the release at `i` belongs to the run of releases that ends in a focus loss: the
// window lifts every pressed pointer just before it reports one.
bool LiftedByFocusLoss(const std::vector<InputEvent>& events, std::size_t i) {
    for (std::size_t j = i + 1; j < events.size(); ++j) {
        if (events[j].type == InputEventType::FocusLost) return true;
        // Another kind of event ends the run: in up, up, FocusLost both releases belong to it, but
        // in up, move, FocusLost the release is a real one.
        if (events[j].type != InputEventType::PointerUp) return false;
    }
    return false;
}

// Two keys for the same direction count once, so D with the right arrow gives 1, not 2.
float Axis(Key negative, Key negativeArrow, Key positive, Key positiveArrow) {
    float v = 0;
    if (Keyboard::GetKey(positive) || Keyboard::GetKey(positiveArrow)) v += 1;
    if (Keyboard::GetKey(negative) || Keyboard::GetKey(negativeArrow)) v -= 1;
    return v;
}

}  // namespace

void RoutePointerEvents(World& world, const std::vector<InputEvent>& events, int windowWidth,
                        int windowHeight) {
    UiSystem* ui = world.FindSystem<UiSystem>();
    if (!ui) return;
    ui->SetWindowSize(Vec2(static_cast<float>(windowWidth), static_cast<float>(windowHeight)));
    for (std::size_t i = 0; i < events.size(); ++i) {
        const InputEvent& e = events[i];
        switch (e.type) {
            case InputEventType::PointerDown:
                ui->PointerDown(e.pointerId, e.position);
                break;
            case InputEventType::PointerMove:
                ui->PointerMove(e.pointerId, e.position);
                break;
            case InputEventType::PointerUp:
                // A release skipped here is still dealt with, by the CancelPointers call when the
                // loop reaches the focus loss.
                if (!LiftedByFocusLoss(events, i)) ui->PointerUp(e.pointerId, e.position);
                break;
            case InputEventType::FocusLost:
                ui->CancelPointers();
                break;
            case InputEventType::Resize:
                // Later events in the same list are then handled at the new size.
                ui->SetWindowSize(Vec2(static_cast<float>(e.width), static_cast<float>(e.height)));
                break;
            default:
                break;
        }
    }
}

void RouteKeyboardAxes(World& world) {
    UiSystem* ui = world.FindSystem<UiSystem>();
    if (!ui) return;
    // Set on every call, also as 0, so that letting go of the keys brings the axes back to rest.
    ui->SetKeyboardAxes(Axis(Key::A, Key::Left, Key::D, Key::Right),
                        Axis(Key::S, Key::Down, Key::W, Key::Up));
}

}  // namespace ember
