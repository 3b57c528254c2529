#include "core/SplashScreenController.h"

#include "analytics/ZarpoEventsManager.h"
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
    // The analytics bridge initialises the game-analytics back end when it is created; without
    // a bridge the splash does it, so the back end is initialised exactly once per launch.
    if (ZarpoEventsManager::instance) {
        ZarpoEventsManager::instance->CallGameplayStarted();
    } else {
        ember::Analytics::Design().Initialize();
    }
    ember::World& world = gameObject().world();
    world.targetFrameRate = targetFrameRate;
    co_await ember::WaitRealtime(1.0);
    world.LoadScene(sceneIndexToLoad);
}

}  // namespace emberwood
