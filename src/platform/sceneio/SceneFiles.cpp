#include "platform/sceneio/SceneFiles.h"

#include <utility>

#include "platform/log/Log.h"
#include "platform/scene/World.h"
#include "platform/sceneio/SceneLoader.h"
#include "platform/sceneio/Settings.h"

namespace ember {

void SceneFiles::Attach(World& world, std::vector<std::string> paths, ErrorHandler onError) {
    if (!onError) onError = [](const std::string& error) { Log::Error(error); };
    world.SetSceneCount(static_cast<int>(paths.size()));
    world.SetSceneLoader([paths = std::move(paths), onError = std::move(onError)](World& w, int index) {
        // An empty list lets any index through the world's own check, and the count can be set
        // again after this; neither may read past the paths.
        if (index < 0 || index >= static_cast<int>(paths.size())) {
            onError("no scene file for scene index " + std::to_string(index));
            return false;
        }
        std::string error;
        if (SceneLoader::LoadScene(w, paths[index], error)) return true;
        onError(error);
        return false;
    });
}

std::vector<std::string> SceneFiles::SettingsScenes() {
    std::vector<std::string> paths;
    for (const std::string& scene : Settings::Active().scenes) paths.push_back(DataPath(scene));
    return paths;
}

}  // namespace ember
