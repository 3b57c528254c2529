#include "app/InputRouter.h"

#include "app/PointerRouting.h"
#include "platform/input/Keyboard.h"
#include "platform/scene/World.h"

namespace ember {

void InputRouter::Apply(World& world, const FrameInput& frame) {
    Keyboard::BeginFrame();
    for (const InputEvent& e : frame.events) {
        switch (e.type) {
            case InputEventType::KeyDown:
                if (!e.repeat) Keyboard::Press(e.key);
                break;
            case InputEventType::KeyUp:
                Keyboard::Release(e.key);
                break;
            case InputEventType::FocusLost:
                // A phone pauses the game when it leaves the screen; the window does the same,
                // and no key stays held while another window has the keyboard.
                Keyboard::Reset();
                if (!paused_) scaleBeforePause_ = world.clock().timeScale;
                paused_ = true;
                world.clock().timeScale = 0;
                break;
            case InputEventType::FocusGained:
                if (paused_) world.clock().timeScale = scaleBeforePause_;
                paused_ = false;
                break;
            default:
                break;
        }
    }
    if (frame.windowWidth > 0 && frame.windowHeight > 0)
        RoutePointerEvents(world, frame.events, frame.windowWidth, frame.windowHeight);
    RouteKeyboardAxes(world);
    if (stick_) RouteHeldStick(world, stick_->first, stick_->second);
}

}  // namespace ember
