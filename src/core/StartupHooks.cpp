#include "core/StartupHooks.h"

#include <map>
#include <utility>

namespace emberwood {

namespace {

std::map<std::string, StartupHooks::Hook>& HooksOf(StartupHooks::Moment moment) {
    static std::map<std::string, StartupHooks::Hook> splash;
    static std::map<std::string, StartupHooks::Hook> gameStart;
    return moment == StartupHooks::Moment::Splash ? splash : gameStart;
}

}  // namespace

void StartupHooks::Set(Moment moment, const std::string& name, Hook hook) {
    auto& hooks = HooksOf(moment);
    if (hook) {
        hooks[name] = std::move(hook);
    } else {
        hooks.erase(name);
    }
}

int StartupHooks::Run(Moment moment) {
    // A copy, so that a hook may install or remove hooks without invalidating the walk.
    const auto hooks = HooksOf(moment);
    for (const auto& [name, hook] : hooks) hook();
    return static_cast<int>(hooks.size());
}

}  // namespace emberwood
