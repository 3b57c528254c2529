#pragma once
#include <vector>

#include "autopilot/Sight.h"
#include "platform/input/InputEvent.h"
#include "platform/math/Math.h"

namespace emberwood {

// The thumb on the on-screen joystick: puts it down where the stick takes it, drags it the way
// the hunter should walk (through the camera's right and forward, as the hunter's movement
// reads the stick) and lifts it to stop. It only makes pointer events, as a touch screen does.
class Thumb {
  public:
    static constexpr int kPointer = 1;  // the first touch

    // Walks along `wanted` (on the ground; its length, at most 1, is how far the stick is
    // pushed): the touch events of this frame go to `events`.
    void Push(ember::Vec3 wanted, const Sight& sight, std::vector<ember::InputEvent>& events);
    // Lets go of the stick, if it is held.
    void Lift(std::vector<ember::InputEvent>& events);
    bool IsDown() const { return down_; }

    // The stick input (horizontal, vertical), of the length of `wanted`, that walks along
    // `wanted` under a camera with these ground directions: the hunter walks along
    // forward * vertical + right * horizontal. Zero when the view has no ground directions.
    static ember::Vec2 StickFor(ember::Vec3 wanted, ember::Vec3 forward, ember::Vec3 right);

  private:
    bool down_ = false;
    ember::Vec2 origin_{0.0f};  // where the thumb went down: the stick's centre
    ember::Vec2 at_{0.0f};
};

}  // namespace emberwood
