#pragma once
#include <map>
#include <string>

#include "autopilot/Goal.h"
#include "autopilot/Sight.h"

namespace emberwood {

// Decides what the autopilot does next from what it sees, by the priorities a person learns
// from the game: follow the tutorial's marker while it shows; then serve cooked meat, spend
// money on what it buys (the cheapest open site or upgrade first), bring a full back to the
// grill, cash in at the counter, fetch cooked meat, pick up meat lying about and hunt the
// nearest reachable animal. A goal that got stuck can be set aside for a while.
class GoalChooser {
  public:
    Goal Choose(const Sight& sight) const;
    // Leaves goals described as `what` aside until game time `until`.
    void Avoid(const std::string& what, double until) { avoided_[what] = until; }

  private:
    bool Avoided(const Goal& goal, double now) const;
    // The tutorial's goal, or an Idle goal when the step needs the loop's help (or is over).
    Goal TutorialGoal(const Sight& sight) const;
    Goal LoopGoal(const Sight& sight) const;
    Goal SpendGoal(const Sight& sight) const;
    Goal GatherGoal(const Sight& sight) const;  // meat lying about, then the nearest animal

    std::map<std::string, double> avoided_;
};

}  // namespace emberwood
