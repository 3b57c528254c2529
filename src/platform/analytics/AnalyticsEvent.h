#pragma once
#include <optional>
#include <string>

namespace ember {

enum class AnalyticsBackEnd { Publisher, Design };

// One call made to an analytics back end, as the built-in back ends keep or write it.
struct AnalyticsEvent {
    AnalyticsBackEnd backEnd = AnalyticsBackEnd::Design;
    // The call: "GameplayStarted", "TutorialStepStarted", "TutorialStepCompleted" (publisher),
    // "Initialize", "DesignEvent" (design).
    std::string name = {};
    std::optional<int> step = std::nullopt;  // TutorialStepStarted only
    std::string id = {};                     // DesignEvent only

    bool operator==(const AnalyticsEvent&) const = default;
};

}  // namespace ember
