#pragma once
#include <cstdint>
#include <vector>

#include "platform/input/InputEvent.h"

namespace ember {

// Turns raw mouse buttons and touch fingers into pointer events with small, stable ids, so the
// joystick and the UI see one kind of pointer. Fingers report positions in [0, 1] of the window;
// they are scaled to window pixels here.
class PointerTracker {
  public:
    static constexpr int kMousePointer = 0;

    void SetWindowSize(int width, int height);

    void MouseDown(Vec2 pixels, std::vector<InputEvent>& out);
    void MouseMove(Vec2 pixels, std::vector<InputEvent>& out);
    void MouseUp(Vec2 pixels, std::vector<InputEvent>& out);

    void TouchDown(std::int64_t finger, Vec2 normalized, std::vector<InputEvent>& out);
    void TouchMove(std::int64_t finger, Vec2 normalized, std::vector<InputEvent>& out);
    void TouchUp(std::int64_t finger, Vec2 normalized, std::vector<InputEvent>& out);

    // Lifts every pressed pointer at its last position (the window lost focus, so no up will
    // follow), so nothing stays held.
    void ReleaseAll(std::vector<InputEvent>& out);

    int PressedCount() const;

  private:
    struct Pressed {
        int id;
        bool mouse;
        std::int64_t finger;
        Vec2 last;
    };

    Vec2 ToPixels(Vec2 normalized) const;
    Pressed* Find(bool mouse, std::int64_t finger);
    void Lift(bool mouse, std::int64_t finger, Vec2 pixels, std::vector<InputEvent>& out);
    int FreeTouchId() const;
    static InputEvent Event(InputEventType type, const Pressed& p);

    std::vector<Pressed> pressed_;
    int width_ = 1;
    int height_ = 1;
};

}  // namespace ember
