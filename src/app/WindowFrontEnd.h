#pragma once
#include <functional>
#include <string>

#include "app/RunOptions.h"

namespace ember {

class World;

// The game in a desktop window: reads the window's input into the engine, steps the world on
// the real clock, draws each frame and writes the screenshot the command line asked for.
class WindowFrontEnd {
  public:
    WindowFrontEnd(World& world, const RunOptions& options) : world_(world), options_(options) {}
    // Runs until the window closes, Escape is pressed or `done` says so. Returns the exit code.
    int Run(const std::function<bool()>& done);
    // A line shown over the game for the whole run (ProgressNotice).
    void ShowNotice(std::string text) { notice_ = std::move(text); }

  private:
    World& world_;
    const RunOptions& options_;
    std::string notice_;
};

}  // namespace ember
