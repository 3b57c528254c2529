#pragma once
#include <string>

#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/SceneSingleton.h"

namespace emberwood {

// The game's only link to its two analytics back ends (the publisher's and the game-analytics
// one). It lives from the start-up scene to the end of the process and exists at most once: a
// second copy in a later scene removes itself. Every report is followed by an info line.
class ZarpoEventsManager : public ember::SceneSingleton<ZarpoEventsManager> {
    EMBER_COMPONENT(ZarpoEventsManager)
  public:
    bool playtimeProgressionStarted = false;
    void Awake() override;

    void CallGameplayStarted();
    void CallTutorialStepStarted(int activeTutorialIndex);
    void CallTutorialStepCompleted(int tutorialIndex);
    // Reports the level the game controller has reached.
    void CallProgressionEvent();
    // A design event made of the name directly followed by the value ("Hogs3"); without a
    // value the name alone.
    void CustomEvent(const std::string& eventName);
    void CustomEvent(const std::string& eventName, int value);
    void CustomEvent(const std::string& eventName, float value);
    void CustomEvent(const std::string& eventName, const std::string& value);
    // Starts the minute-by-minute play-time report, once per process.
    void StartPlayTimeForAnalytics();

    int playTimeMinutes() const { return playTime; }

  private:
    ember::Routine PlayTimeForAnalytics();
    void SendCustom(const std::string& eventName, const std::string& valueText);
    void CustomEventByName(std::string eventName) { CustomEvent(eventName); }

    int playTime = 0;
};

}  // namespace emberwood
