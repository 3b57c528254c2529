#pragma once
#include <vector>

#include "platform/math/Math.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Behaviour.h"

namespace ember {

// A smooth path through a list of points, local to its object: one cubic Bezier segment runs
// between each pair of neighbouring points, with handles chosen so the path passes every point
// without a kink (each handle a third of the way along the chord of the neighbours). Followers
// ask for the point and direction at a distance along it; the arc length is sampled once, when
// the path is first asked after its points change.
class BezierPath : public Behaviour {
    EMBER_COMPONENT(BezierPath)
  public:
    std::vector<Vec3> points;  // local to the path's object; fewer than two make no path

    // Length along the path in metres (world space, at the object's scale as it is now).
    float Length() const;
    // The world point `distance` metres along the path, clamped to its ends.
    Vec3 PointAtDistance(float distance) const;
    // The world direction of travel at `distance` (unit length; +z for a path of no length).
    Vec3 DirectionAtDistance(float distance) const;
    bool IsUsable() const { return points.size() >= 2; }

    // Call after changing `points` from code.
    void MarkChanged() { sampledFor_.clear(); }

  private:
    // Local point on segment `seg` at parameter t in [0, 1].
    Vec3 SegmentPoint(int seg, float t) const;
    void Sample() const;
    Vec3 LocalAtDistance(float distance) const;

    static constexpr int kSamplesPerSegment = 24;
    mutable std::vector<Vec3> sampledFor_;  // the points the table was built from
    mutable std::vector<float> lengths_;    // cumulative local length at each sample
    mutable std::vector<Vec3> samples_;     // local points
    mutable float worldLength_ = 0;
};

}  // namespace ember
