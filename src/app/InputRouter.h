#pragma once
#include <optional>
#include <utility>

#include "platform/input/FrameInput.h"

namespace ember {

class World;

// Hands one frame's input to the game the same way whoever produced it — the window, the
// headless loop, the autopilot or a replayed recording — so that a recorded run replays
// exactly: key presses and releases, the pause while the window is out of focus, the pointers
// (buttons and the floating joystick), the keyboard's axes and a held --stick.
class InputRouter {
  public:
    explicit InputRouter(std::optional<std::pair<float, float>> stick = std::nullopt) : stick_(stick) {}

    void Apply(World& world, const FrameInput& frame);
    bool Paused() const { return paused_; }

  private:
    std::optional<std::pair<float, float>> stick_;
    bool paused_ = false;
    float scaleBeforePause_ = 1;
};

}  // namespace ember
