/*
 * Funnels the calls of both interfaces into the single virtual Record, tagging each event with its
 * back end and leaving the fields that do not apply at their defaults. A subclass therefore sees
 * one ordered stream of events.
 */
#include "platform/analytics/AnalyticsEventSink.h"

#include <utility>

namespace ember {

void AnalyticsEventSink::GameplayStarted() {
    Record({.backEnd = AnalyticsBackEnd::Publisher, .name = "GameplayStarted"});
}

void AnalyticsEventSink::TutorialStepStarted(int step) {
    Record({.backEnd = AnalyticsBackEnd::Publisher, .name = "TutorialStepStarted", .step = step});
}

void AnalyticsEventSink::TutorialStepCompleted() {
    Record({.backEnd = AnalyticsBackEnd::Publisher, .name = "TutorialStepCompleted"});
}

void AnalyticsEventSink::Initialize() {
    Record({.backEnd = AnalyticsBackEnd::Design, .name = "Initialize"});
}

void AnalyticsEventSink::DesignEvent(std::string id) {
    Record({.backEnd = AnalyticsBackEnd::Design, .name = "DesignEvent", .id = std::move(id)});
}

}  // namespace ember
