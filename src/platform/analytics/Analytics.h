#pragma once
#include <memory>

#include "platform/analytics/DesignAnalytics.h"
#include "platform/analytics/PublisherAnalytics.h"

namespace ember {

// Where the game finds its two analytics back ends. Until the app or a test installs others,
// both are one JSON-lines writer beside the active save file (kept in memory when the save
// lives in memory).
class Analytics {
  public:
    static PublisherAnalytics& Publisher();
    static DesignAnalytics& Design();

    // Installs both back ends; a null one keeps the built-in default for that back end.
    static void Install(std::shared_ptr<PublisherAnalytics> publisher,
                        std::shared_ptr<DesignAnalytics> design);
    // Drops the installed back ends; the next call makes the defaults again.
    static void Reset();
};

}  // namespace ember
