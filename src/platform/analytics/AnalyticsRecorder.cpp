/*
 * Filters the recorded calls by back end and name, so Initialize, also a design call, contributes
 * no id.
 */
#include "platform/analytics/AnalyticsRecorder.h"

namespace ember {

std::vector<std::string> AnalyticsRecorder::DesignEventIds() const {
    std::vector<std::string> ids;
    for (const auto& e : events_)
        if (e.backEnd == AnalyticsBackEnd::Design && e.name == "DesignEvent") ids.push_back(e.id);
    return ids;
}

}  // namespace ember
