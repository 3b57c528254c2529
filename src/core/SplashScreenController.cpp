#include "core/SplashScreenController.h"

#include "core/StartupHooks.h"
#include "platform/analytics/Analytics.h"
#include "platform/scene/World.h"

namespace emberwood {

EMBER_DEFINE_TYPE(SplashScreenController)
void SplashScreenController::Reflect(ember::Reflector<SplashScreenController>& r) {
    r.Field("targetFrameRate", &SplashScreenController::targetFrameRate)
        .Field("sceneIndexToLoad", &SplashScreenController::sceneIndexToLoad);
}

void SplashScreenController::Start() {
    StartRoutine(SplashRoutine());
}

ember::Routine SplashScreenController::SplashRoutine() {
    // The analytics bridge reports the start of play from its hook; with no hook installed the
    // splash initialises the game-analytics back end itself, so it is initialised once a launch.
    if (StartupHooks::Run(StartupHooks::Moment::Splash) == 0) ember::Analytics::Design().Initialize();
    ember::World& world = gameObject().world();
    world.targetFrameRate = targetFrameRate;
    co_await ember::WaitRealtime(1.0);
    world.LoadScene(sceneIndexToLoad);
}

}  // namespace emberwood
