#pragma once
#include "platform/math/Math.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Ref.h"

namespace ember {

// The floating on-screen stick. A thumb that goes down inside the joystick's rectangle, and
// not on a button, places the stick there; dragging gives the input: the drag divided by
// `handleRange` (canvas units), at most 1 long. Inside the dead zone (a fraction of the range)
// the input is 0. On release it returns to 0 and the stick hides.
//
// Snapping makes an axis read -1, 0 or 1 by the drag's direction, eight ways: horizontal is 0
// within 22.5 degrees of straight up or down, else its sign; vertical is 0 within 22.5 degrees
// of straight left or right, else its sign.
//
// Keyboard axes (arrows, WASD) feed the same input while no thumb holds the stick.
class Joystick : public Behaviour {
    EMBER_COMPONENT(Joystick)
  public:
    float handleRange = 150;
    float deadZone = 0;
    bool snapX = false;
    bool snapY = false;
    bool hideWhenReleased = true;
    Ref<GameObject> background;  // placed under the thumb while held
    Ref<GameObject> handle;      // a child of the background, moved by the drag

    float Horizontal() const { return Direction().x; }
    float Vertical() const { return Direction().y; }
    Vec2 Direction() const;
    bool IsHeld() const { return held_; }

    // Each axis in [-1, 1]; (1, 1) is read as the diagonal of length 1.
    void SetKeyboardAxes(float horizontal, float vertical);

    // Called by the UiSystem, in canvas units.
    void Press(Vec2 canvasPoint);
    void Drag(Vec2 canvasPoint);
    void Release();

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    Vec2 Shape(Vec2 raw) const;  // clamp to length 1 and apply the dead zone
    void PlaceVisuals();

    bool held_ = false;
    Vec2 origin_{0.0f};
    Vec2 drag_{0.0f};  // shaped input from the thumb
    Vec2 keys_{0.0f};  // shaped input from the keyboard
};

}  // namespace ember
