#pragma once
#include "platform/render/InputEvent.h"

namespace ember {

class World;

// Hands pointer input to the UI and the on-screen joystick, and the keyboard's arrows and WASD
// to the joystick.
void RoutePointerEvent(World& world, const InputEvent& event, int windowWidth, int windowHeight);
void RouteKeyboardAxes(World& world);

}  // namespace ember
