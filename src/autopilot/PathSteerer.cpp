#include "autopilot/PathSteerer.h"

#include <cmath>

namespace emberwood {

namespace {

ember::Vec3 Flat(ember::Vec3 v) {
    return ember::Vec3(v.x, 0, v.z);
}

}  // namespace

ember::Vec3 PathSteerer::Steer(ember::Vec3 hunter, ember::Vec3 target, float arriveRadius, double time) {
    if (ember::math::FlatDistance(hunter, target) <= arriveRadius) {
        lastMoved_ = -1;
        return ember::Vec3(0.0f);
    }
    if (lastMoved_ < 0 || ember::math::FlatDistance(hunter, lastPlace_) > kMoved) {
        lastPlace_ = hunter;
        lastMoved_ = time;
    } else if (time - lastMoved_ >= kBlockedAfter && time >= asideUntil_) {
        asideUntil_ = time + kAsideFor;
        side_ = -side_;
        lastMoved_ = time;
        planned_ = false;
    }
    if (!planned_ || ember::math::FlatDistance(plannedTo_, target) > kGoalMoved ||
        time - plannedAt_ >= kReplanEvery) {
        corners_.clear();
        if (planner_) {
            ember::NavPath path = planner_(hunter, target);
            if (path.status != ember::NavPathStatus::Invalid) corners_ = std::move(path.corners);
        }
        next_ = corners_.size() > 1 ? 1 : 0;
        plannedTo_ = target;
        plannedAt_ = time;
        planned_ = true;
    }
    while (next_ + 1 < corners_.size() && ember::math::FlatDistance(hunter, corners_[next_]) < kCornerReached)
        ++next_;
    // The last corner is where the mesh ends nearest the goal; the goal itself may lie just off
    // it (a spot on a pad), so the final stretch heads for the goal.
    ember::Vec3 aim = next_ + 1 < corners_.size() ? corners_[next_] : target;
    ember::Vec3 way = Flat(aim - hunter);
    float length = std::hypot(way.x, way.z);
    if (length < 1e-4f) return ember::Vec3(0.0f);
    way /= length;
    if (SteppingAside(time)) return ember::Vec3(-way.z * side_, 0, way.x * side_);
    return way;
}

}  // namespace emberwood
