#pragma once

union SDL_Event;

namespace ember {

// Feeds SDL's keyboard events to Keyboard; the window front end passes every event it polls.
class SdlKeyboardInput {
  public:
    // True when `event` was a keyboard event (handled or not a key the game knows).
    static bool Handle(const SDL_Event& event);
};

}  // namespace ember
