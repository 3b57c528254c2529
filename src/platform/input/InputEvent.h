#pragma once
#include "platform/input/Key.h"
#include "platform/math/Math.h"

namespace ember {

enum class InputEventType {
    PointerDown,
    PointerMove,  // only while the pointer is pressed
    PointerUp,
    KeyDown,  // only keys the engine knows (platform/input/Key.h)
    KeyUp,
    FocusLost,
    FocusGained,
    Resize,
    Quit,
};

// One input event in engine terms. Pointer positions are window pixels with the origin at the
// top-left corner, the same for mouse and touch; the mouse is pointer 0, touches take the
// smallest free id from 1 on.
struct InputEvent {
    InputEventType type = InputEventType::Quit;
    int pointerId = 0;
    bool touch = false;
    Vec2 position{0, 0};
    Key key = Key::A;
    bool repeat = false;  // key held down long enough to repeat
    int width = 0;        // Resize: the new window size in window pixels
    int height = 0;

    // A finger's event: going down, moving or lifting at `at`.
    static InputEvent Touch(InputEventType type, int pointerId, Vec2 at) {
        InputEvent e;
        e.type = type;
        e.pointerId = pointerId;
        e.touch = true;
        e.position = at;
        return e;
    }
};

}  // namespace ember
