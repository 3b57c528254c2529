#pragma once

namespace ember {

// The publisher's analytics back end: the start of play and the tutorial's progress.
class PublisherAnalytics {
  public:
    virtual ~PublisherAnalytics() = default;
    virtual void GameplayStarted() = 0;
    virtual void TutorialStepStarted(int step) = 0;
    // The publisher only hears that a step was completed, not which one.
    virtual void TutorialStepCompleted() = 0;
};

}  // namespace ember
