#pragma once
#include <functional>
#include <string>
#include <vector>

namespace ember {

class World;

// Wires a world's scene list to scene files: loading scene index i reads paths[i] through
// SceneLoader. A file that does not load hands its error line to `onError` (the log when none is
// given) and the load fails, so the world reports sceneLoadFailed() instead of running on.
class SceneFiles {
  public:
    using ErrorHandler = std::function<void(const std::string& error)>;

    // Sets the world's scene count to paths.size() and its scene loader to read them.
    static void Attach(World& world, std::vector<std::string> paths, ErrorHandler onError = nullptr);

    // The active settings' scene list as paths under the data folder.
    static std::vector<std::string> SettingsScenes();
};

}  // namespace ember
