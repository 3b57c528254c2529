#pragma once
#include <vector>

#include "platform/input/InputEvent.h"

namespace ember {

class World;

// Hands one frame's window input to the UI: the window's size (kept current every frame, so the
// UI is laid out and hit for the window as it is), presses, drags and releases of the mouse and
// of fingers (buttons and the floating joystick), and a lost focus, which lets every pointer go
// without a click. The releases the window makes up when it loses focus are part of that
// cancel, not releases over a button. Nothing happens in a world without UI.
void RoutePointerEvents(World& world, const std::vector<InputEvent>& events, int windowWidth,
                        int windowHeight);

// The arrows and WASD, as held now, become the joystick's axes: right/D and up/W are +1,
// left/A and down/S are -1, opposite keys cancel out.
void RouteKeyboardAxes(World& world);
// The --stick option: every joystick reads (horizontal, vertical) as if a thumb held it there.
// Applied after the keyboard, so it wins.
void RouteHeldStick(World& world, float horizontal, float vertical);

}  // namespace ember
