#pragma once
#include <string>

namespace ember {

// The game-analytics back end: named design events ("LevelReached: 3", "PlayTimeReached: 2").
class DesignAnalytics {
  public:
    virtual ~DesignAnalytics() = default;
    virtual void Initialize() = 0;
    virtual void DesignEvent(std::string id) = 0;
};

}  // namespace ember
