#pragma once
#include <functional>
#include <string>

namespace emberwood {

// How a subsystem above core takes part in start-up without core knowing it: it installs a
// hook under its own name once (from its Register*Types), and core runs the hooks of a moment
// in the order of their names.
class StartupHooks {
  public:
    enum class Moment {
        // The start-up scene's splash, before it waits to load the game scene.
        Splash,
        // GameManager's first-frame handler in the game scene, once the upgrade levels and the
        // carrying capacity are restored.
        GameStart,
    };
    using Hook = std::function<void()>;

    // Installs or replaces the hook under `name`; an empty hook removes it.
    static void Set(Moment moment, const std::string& name, Hook hook);
    // Runs the moment's hooks; returns how many ran.
    static int Run(Moment moment);
};

}  // namespace emberwood
