#include "analytics/RegisterAnalyticsTypes.h"

#include "analytics/ZarpoEventsManager.h"
#include "core/StartupHooks.h"
#include "platform/analytics/Analytics.h"

namespace emberwood {

namespace {

// The bridge initialises the game-analytics back end when it is created; without a bridge the
// splash's hook does it, so the back end is initialised exactly once per launch.
void ReportGameplayStarted() {
    if (ZarpoEventsManager* bridge = ZarpoEventsManager::instance) {
        bridge->CallGameplayStarted();
    } else {
        ember::Analytics::Design().Initialize();
    }
}

void StartPlayTime() {
    if (ZarpoEventsManager* bridge = ZarpoEventsManager::instance) bridge->StartPlayTimeForAnalytics();
}

}  // namespace

void RegisterAnalyticsTypes() {
    ZarpoEventsManager::StaticType();
    StartupHooks::Set(StartupHooks::Moment::Splash, "analytics", ReportGameplayStarted);
    StartupHooks::Set(StartupHooks::Moment::GameStart, "analytics", StartPlayTime);
}

}  // namespace emberwood
