/*
 * Turns gameplay moments into analytics events and log lines. Start-up and tutorial events go to
 * both back ends, Publisher() first, while level, custom and play-time events go to Design()
 * alone. Awake has to run before the reports, as it initialises the Design() back end. The
 * play-time report is a routine that runs on this object and counts minutes in playTime.
 */
#include "analytics/ZarpoEventsManager.h"

#include "core/GameController.h"
#include "platform/analytics/Analytics.h"
#include "platform/log/Log.h"
#include "platform/math/NumberText.h"
#include "platform/scene/World.h"

namespace emberwood {

using ember::Analytics;
using ember::Log;

EMBER_DEFINE_TYPE(ZarpoEventsManager)
void ZarpoEventsManager::Reflect(ember::Reflector<ZarpoEventsManager>& r) {
    // CustomEvent is overloaded, so its bound name points to CustomEventByName, which has one
    // signature and forwards to the name-only form.
    r.Method("CallGameplayStarted", &ZarpoEventsManager::CallGameplayStarted)
        .Method("CallTutorialStepStarted", &ZarpoEventsManager::CallTutorialStepStarted)
        .Method("CallTutorialStepCompleted", &ZarpoEventsManager::CallTutorialStepCompleted)
        .Method("CallProgressionEvent", &ZarpoEventsManager::CallProgressionEvent)
        .Method("CustomEvent", &ZarpoEventsManager::CustomEventByName)
        .Method("StartPlayTimeForAnalytics", &ZarpoEventsManager::StartPlayTimeForAnalytics);
}

void ZarpoEventsManager::Awake() {
    // A later copy leaves here, before it can initialise the back end a second time.
    if (!KeepFirstCopy()) return;
    Analytics::Design().Initialize();
    // The object has to outlive scene changes, since the play-time routine and its count live on
    // it.
    ember::DontDestroyOnLoad(&gameObject());
}

void ZarpoEventsManager::CallGameplayStarted() {
    Analytics::Publisher().GameplayStarted();
    Log::Info("[ZarpoAnalitycs] - GameplayStarted Event Called!");
    Analytics::Design().DesignEvent("GameplayStarted");
    Log::Info("[GameAnalitycs] - GameplayStarted Event Called!");
}

// Step 3 reaches the publisher as the number 3 and the other back end as the text
// "TutorialStepStarted: 3".
void ZarpoEventsManager::CallTutorialStepStarted(int activeTutorialIndex) {
    const std::string step = std::to_string(activeTutorialIndex);
    Analytics::Publisher().TutorialStepStarted(activeTutorialIndex);
    Log::Info("[ZarpoAnalitycs] - TutorialStepStarted Event Called! Result: " + step);
    Analytics::Design().DesignEvent("TutorialStepStarted: " + step);
    Log::Info("[GameAnalitycs] - TutorialStepStarted Event Called! Result: " + step);
}

void ZarpoEventsManager::CallTutorialStepCompleted(int tutorialIndex) {
    // The publisher's call takes no index, so only the design event below tells which step was
    // completed.
    Analytics::Publisher().TutorialStepCompleted();
    Log::Info("[ZarpoAnalitycs] - TutorialStepCompleted Event Called!");
    Analytics::Design().DesignEvent("TutorialStepCompleted: " + std::to_string(tutorialIndex));
    Log::Info("[GameAnalitycs] - TutorialStepCompleted Event Called!");
}

void ZarpoEventsManager::CallProgressionEvent() {
    EMBER_WARN_IF(!GameController::instance,
                  "ZarpoEventsManager: no GameController in the scene, the level reached is not reported");
    // levelIndex is sent as stored, with no offset: 4 becomes "LevelReached: 4".
    const std::string level = std::to_string(GameController::instance->levelIndex);
    Analytics::Design().DesignEvent("LevelReached: " + level);
    Log::Info("[GameAnalitycs] - LevelReached Event Called! Result: " + level);
}

// No separator is put between name and value, so a caller who wants one includes it in the name.
void ZarpoEventsManager::SendCustom(const std::string& eventName, const std::string& valueText) {
    Analytics::Design().DesignEvent(eventName + valueText);
    Log::Info("[GameAnalitycs] - " + eventName + " Event Called! Result: " + valueText);
}

void ZarpoEventsManager::CustomEvent(const std::string& eventName) {
    SendCustom(eventName, "");
}
void ZarpoEventsManager::CustomEvent(const std::string& eventName, int value) {
    SendCustom(eventName, std::to_string(value));
}
void ZarpoEventsManager::CustomEvent(const std::string& eventName, float value) {
    // std::to_string would pad a float to six decimals, turning 2.5 into "2.500000".
    SendCustom(eventName, ember::ShortestDecimal(value));
}
void ZarpoEventsManager::CustomEvent(const std::string& eventName, const std::string& value) {
    SendCustom(eventName, value);
}

void ZarpoEventsManager::StartPlayTimeForAnalytics() {
    // A second loop would count every minute twice, so later calls return and leave the running
    // count alone.
    if (playtimeProgressionStarted) return;
    playtimeProgressionStarted = true;
    playTime = 0;
    StartRoutine(PlayTimeForAnalytics());
}

ember::Routine ZarpoEventsManager::PlayTimeForAnalytics() {
    for (;;) {
        co_await ember::WaitRealtime(60);
        // Counted before sending, so the first event is "PlayTimeReached: 1" after 60 seconds and
        // no zero is reported.
        ++playTime;
        const std::string minutes = std::to_string(playTime);
        Analytics::Design().DesignEvent("PlayTimeReached: " + minutes);
        Log::Info("[GameAnalitycs] - PlayTimeReached Event Called! Result: " + minutes);
    }
}

}  // namespace emberwood
