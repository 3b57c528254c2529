/*
 * Keeps one shared set per requested name in a static map: Get loads on a miss and stores the
 * outcome, Add stores a ready-made set, and Clear empties the map. Whoever still holds a shared
 * pointer keeps its set alive when the entry is replaced or cleared.
 */
#include "platform/anim/AnimatorControllerLibrary.h"

#include <unordered_map>

#include "platform/anim/AnimatorControllerLoader.h"
#include "platform/log/Log.h"
#include "platform/sceneio/Settings.h"

namespace ember {

namespace {
std::unordered_map<std::string, std::shared_ptr<const AnimatorController>>& Cache() {
    static std::unordered_map<std::string, std::shared_ptr<const AnimatorController>> cache;
    return cache;
}

bool EndsWith(const std::string& s, const std::string& suffix) {
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}
}  // namespace

std::string AnimatorControllerLibrary::PathOf(const std::string& name) {
    return EndsWith(name, ".json") ? name : DataPath("animators/" + name + ".json");
}

std::shared_ptr<const AnimatorController> AnimatorControllerLibrary::Get(const std::string& name) {
    auto& cache = Cache();
    auto it = cache.find(name);
    if (it != cache.end()) return it->second;
    std::string error;
    std::shared_ptr<AnimatorController> loaded = AnimatorControllerLoader::LoadFile(PathOf(name), error);
    if (loaded) {
        loaded->name = name;
    } else {
        Log::Error(error);
    }
    // A failed load is stored as null, which the lookup above then finds, so the file is not read
    // again for this name until Add or Clear changes the entry.
    cache[name] = loaded;
    return loaded;
}

void AnimatorControllerLibrary::Add(const std::string& name,
                                    std::shared_ptr<const AnimatorController> controller) {
    Cache()[name] = std::move(controller);
}

void AnimatorControllerLibrary::Clear() {
    Cache().clear();
}

}  // namespace ember
