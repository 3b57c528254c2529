#pragma once
#include <vector>

#include "platform/input/InputEvent.h"

namespace ember {

// One frame's input as a front end hands it to the game: how much real time the frame covers,
// the window's size (0 where there is no window), and the events that came in, in order.
struct FrameInput {
    double delta = 0;
    int windowWidth = 0;
    int windowHeight = 0;
    std::vector<InputEvent> events;
};

}  // namespace ember
