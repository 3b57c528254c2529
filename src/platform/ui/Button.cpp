/*
 * Tracks a press from PointerDown to PointerUp and fires the matching events.
 */
#include "platform/ui/Button.h"

namespace ember {

EMBER_DEFINE_TYPE(Button)
void Button::Reflect(Reflector<Button>& r) {
    r.Field("interactable", &Button::interactable)
        .Field("onPointerDown", &Button::onPointerDown)
        .Field("onPointerUp", &Button::onPointerUp)
        .Field("onClick", &Button::onClick)
        .Method("SetInteractable", &Button::SetInteractable);
}

void Button::PointerDown() {
    // Recorded even when not interactable, so a button switched on during the press still fires on
    // release.
    pressed_ = true;
    if (interactable) onPointerDown.Invoke();
}

void Button::PointerUp(bool over) {
    if (!pressed_) return;
    // Cleared before the handlers run, so they see the button as released.
    pressed_ = false;
    // Checked after each call: a handler may switch the button off.
    if (!interactable) return;
    onPointerUp.Invoke();
    if (over && interactable && !IsDestroyed()) onClick.Invoke();
}

}  // namespace ember
