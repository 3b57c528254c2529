#pragma once
#include "platform/reflect/EventList.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Behaviour.h"

namespace ember {

// A pressable rectangle (its element's). A press fires onPointerDown; the release fires
// onPointerUp and then, if the pointer is still over the button, onClick. A button that is not
// interactable fires nothing but still takes the press, so a thumb on it never reaches the
// joystick underneath.
class Button : public Behaviour {
    EMBER_COMPONENT(Button)
  public:
    bool interactable = true;
    EventList onPointerDown;
    EventList onPointerUp;
    EventList onClick;

    bool IsPressed() const { return pressed_; }
    void SetInteractable(bool value) { interactable = value; }

    // Called by the UiSystem.
    void PointerDown();
    void PointerUp(bool over);

    void OnDisable() override { pressed_ = false; }

  private:
    bool pressed_ = false;
};

}  // namespace ember
