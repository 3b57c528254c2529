#pragma once
#include <cstdint>
#include <optional>
#include <string>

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
    std::string record;
    std::string replay;
    bool summary = false;
};

}  // namespace ember
