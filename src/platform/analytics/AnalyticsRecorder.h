#pragma once
#include <string>
#include <vector>

#include "platform/analytics/AnalyticsEventSink.h"

namespace ember {

// Keeps every analytics call in memory, in call order across both back ends (tests read it).
class AnalyticsRecorder : public AnalyticsEventSink {
  public:
    const std::vector<AnalyticsEvent>& Events() const { return events_; }
    // The ids of the design events alone, in order.
    std::vector<std::string> DesignEventIds() const;
    void Clear() { events_.clear(); }

  protected:
    void Record(const AnalyticsEvent& event) override { events_.push_back(event); }

  private:
    std::vector<AnalyticsEvent> events_;
};

}  // namespace ember
