#pragma once
#include <functional>
#include <vector>

#include "platform/math/Math.h"
#include "platform/nav/NavPath.h"

namespace emberwood {

// Walks a route from the navigation mesh: asks the planner for the corners to the goal, heads
// for the next corner and moves on once it is reached, asks again when the goal moves or now
// and then on the way (the world changes: bridges are built, animals wander). Without a route
// (the goal is off the mesh) it heads straight for the goal. Stations and trees stand on the
// mesh, so a hunter pushing against one for a second steps sideways for a moment, to the other
// side each time, and then heads on.
class PathSteerer {
  public:
    using Planner = std::function<ember::NavPath(ember::Vec3 from, ember::Vec3 to)>;

    explicit PathSteerer(Planner planner) : planner_(std::move(planner)) {}

    // The direction to walk now, of length 1 on the ground, or zero once the hunter stands
    // within `arriveRadius` of `target` (measured on the ground).
    ember::Vec3 Steer(ember::Vec3 hunter, ember::Vec3 target, float arriveRadius, double time);
    // The route is asked for again at the next step.
    void Forget() { planned_ = false; }
    bool SteppingAside(double time) const { return time < asideUntil_; }
    const std::vector<ember::Vec3>& corners() const { return corners_; }

    static constexpr float kCornerReached = 0.3f;  // metres
    static constexpr float kGoalMoved = 0.75f;     // metres before the route is planned again
    static constexpr double kReplanEvery = 1.0;    // game seconds
    static constexpr float kMoved = 0.15f;         // metres that count as moving
    static constexpr double kBlockedAfter = 1.0;   // game seconds without moving
    static constexpr double kAsideFor = 0.8;       // game seconds of the side step

  private:
    Planner planner_;
    std::vector<ember::Vec3> corners_;
    std::size_t next_ = 0;
    ember::Vec3 plannedTo_{0.0f};
    double plannedAt_ = 0;
    bool planned_ = false;
    ember::Vec3 lastPlace_{0.0f};  // where the hunter last moved to
    double lastMoved_ = -1;
    double asideUntil_ = -1;
    float side_ = 1;
};

}  // namespace emberwood
