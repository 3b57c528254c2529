#pragma once
#include <string>

#include "platform/render/RenderFrame.h"

namespace ember {

// The small banner the window shows over the game while a run's progress is not being kept (the
// save file could not be opened, or can only be read): a dark pill near the top centre with one
// line of text, sized to the viewport.
class ProgressNotice {
  public:
    static void Draw(RenderFrame& frame, const std::string& text, int width, int height);
};

}  // namespace ember
