#pragma once
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace ember {

// What the command line asked for.
struct RunOptions {
    bool headless = false;
    std::optional<int> frames;
    std::optional<double> seconds;
    std::uint64_t seed = 1;
    std::string savePath;  // empty: the default save file
    bool fresh = false;
    bool autoplay = false;
    std::optional<int> sceneIndex;
    std::string sceneFile;
    float timeScale = 1;
    std::string screenshot;
    int windowWidth = 0;  // window pixels; 0: the window's own portrait default
    int windowHeight = 0;
    // Holds the joystick at (horizontal, vertical) for the whole run, as a thumb would: for
    // screenshots and scripted runs of the walk.
    std::optional<std::pair<float, float>> stick;
    std::string record;
    std::string replay;
    std::string reportDir;  // --report: where the economy report goes
    bool summary = false;
    // --frame-stats: the window prints, when the run ends, the frame rate, the draw calls of a
    // frame and how long after launch the first frame was drawn and the game scene came up.
    bool frameStats = false;
    std::chrono::steady_clock::time_point launched = std::chrono::steady_clock::now();
};

}  // namespace ember
