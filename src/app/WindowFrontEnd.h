#pragma once
#include <functional>
#include <string>

#include "app/RunOptions.h"
#include "platform/input/FrameInput.h"

namespace ember {

class World;

// The game in a desktop window: reads the window's input into the engine, steps the world on
// the real clock, draws each frame and writes the screenshot the command line asked for.
class WindowFrontEnd {
  public:
    // `feed` hands each frame's input to the game (and to the recorder, when recording).
    WindowFrontEnd(World& world, const RunOptions& options, std::function<void(const FrameInput&)> feed)
        : world_(world), options_(options), feed_(std::move(feed)) {}
    // Runs until the window closes, Escape is pressed or `done` says so. Returns the exit code.
    int Run(const std::function<bool()>& done);
    // A line shown over the game for the whole run (ProgressNotice).
    void ShowNotice(std::string text) { notice_ = std::move(text); }

  private:
    World& world_;
    const RunOptions& options_;
    std::function<void(const FrameInput&)> feed_;
    std::string notice_;
};

}  // namespace ember
