#pragma once
#include <vector>

#include "platform/input/InputEvent.h"
#include "platform/math/Math.h"

namespace emberwood {

// A finger that taps a button where it shows on the screen: down in one frame, up on the same
// spot in the next, so the button sees a press and a click.
class UiPresser {
  public:
    static constexpr int kPointer = 2;  // a second touch, apart from the thumb on the stick

    // Puts the finger down at `pixel` (window pixels); ignored while a tap is under way.
    void Tap(ember::Vec2 pixel, std::vector<ember::InputEvent>& events);
    // Lifts the finger of a tap begun in an earlier frame.
    void Update(std::vector<ember::InputEvent>& events);
    bool Busy() const { return down_; }

  private:
    bool down_ = false;
    bool fresh_ = false;  // put down this frame
    ember::Vec2 at_{0.0f};
};

}  // namespace emberwood
