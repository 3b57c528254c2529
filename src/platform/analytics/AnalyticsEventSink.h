#pragma once
#include <string>

#include "platform/analytics/AnalyticsEvent.h"
#include "platform/analytics/DesignAnalytics.h"
#include "platform/analytics/PublisherAnalytics.h"

namespace ember {

// Serves both back ends by turning every call into an AnalyticsEvent; the built-in back ends
// only decide what to do with the event.
class AnalyticsEventSink : public PublisherAnalytics, public DesignAnalytics {
  public:
    void GameplayStarted() override;
    void TutorialStepStarted(int step) override;
    void TutorialStepCompleted() override;
    void Initialize() override;
    void DesignEvent(std::string id) override;

  protected:
    virtual void Record(const AnalyticsEvent& event) = 0;
};

}  // namespace ember
