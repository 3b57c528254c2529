/*
 * Turns a list of points into a curve that can be asked for positions by distance. Each query goes
 * through Sample, which refills a table of points and running lengths when the points differ from
 * those it was built from. A distance in world metres is scaled to the table's local length,
 * looked up there, and the point found is carried into the world by the object's transform.
 */
#include "platform/path/BezierPath.h"

#include <algorithm>

#include "platform/scene/GameObject.h"

namespace ember {

EMBER_DEFINE_TYPE(BezierPath)
void BezierPath::Reflect(Reflector<BezierPath>& r) {
    r.Field("points", &BezierPath::points);
}

Vec3 BezierPath::SegmentPoint(int seg, float t) const {
    const int last = static_cast<int>(points.size()) - 1;
    const Vec3 p0 = points[seg];
    const Vec3 p1 = points[seg + 1];
    const Vec3 before = points[std::max(seg - 1, 0)];
    const Vec3 after = points[std::min(seg + 2, last)];
    // A sixth of the chord between a point's neighbours serves both segments meeting there, so the
    // tangent carries on unbroken. At either end of the path the missing neighbour is replaced by
    // the end point itself.
    const Vec3 c0 = p0 + (p1 - before) * (1.0f / 6.0f);
    const Vec3 c1 = p1 - (after - p0) * (1.0f / 6.0f);
    const float u = 1.0f - t;
    return p0 * (u * u * u) + c0 * (3 * u * u * t) + c1 * (3 * u * t * t) + p1 * (t * t * t);
}

void BezierPath::Sample() const {
    if (sampledFor_ == points && !samples_.empty()) return;
    sampledFor_ = points;
    samples_.clear();
    lengths_.clear();
    worldLength_ = 0;
    if (!IsUsable()) return;
    const int segments = static_cast<int>(points.size()) - 1;
    // Three points make two segments and 1 + 2 * 24 = 49 samples; i starts at 1 because a
    // segment's first point is the previous one's last.
    samples_.push_back(points.front());
    lengths_.push_back(0);
    for (int s = 0; s < segments; ++s)
        for (int i = 1; i <= kSamplesPerSegment; ++i) {
            const Vec3 p = SegmentPoint(s, static_cast<float>(i) / kSamplesPerSegment);
            lengths_.push_back(lengths_.back() + math::Length(p - samples_.back()));
            samples_.push_back(p);
        }
    // The table is local; the path's object may be scaled.
    const Transform& tr = gameObject().transform();
    for (std::size_t i = 1; i < samples_.size(); ++i)
        worldLength_ += math::Length(tr.TransformPoint(samples_[i]) - tr.TransformPoint(samples_[i - 1]));
}

float BezierPath::Length() const {
    Sample();
    return worldLength_;
}

Vec3 BezierPath::LocalAtDistance(float distance) const {
    Sample();
    if (samples_.empty()) return Vec3(0);
    // Distances are asked in world metres; scale them into the table's local length.
    const float world = Length();
    // With a local length of 5 and a world length of 10, distance 4 looks up 2.
    const float local = world > 0 ? std::clamp(distance, 0.0f, world) * (lengths_.back() / world) : 0;
    const auto it = std::lower_bound(lengths_.begin(), lengths_.end(), local);
    if (it == lengths_.begin()) return samples_.front();
    if (it == lengths_.end()) return samples_.back();
    const std::size_t i = static_cast<std::size_t>(it - lengths_.begin());
    const float span = lengths_[i] - lengths_[i - 1];
    const float f = span > 0 ? (local - lengths_[i - 1]) / span : 0;
    return samples_[i - 1] + (samples_[i] - samples_[i - 1]) * f;
}

Vec3 BezierPath::PointAtDistance(float distance) const {
    if (!IsUsable()) return gameObject().transform().position();
    return gameObject().transform().TransformPoint(LocalAtDistance(distance));
}

Vec3 BezierPath::DirectionAtDistance(float distance) const {
    const float length = Length();
    if (!IsUsable() || length <= 0) return Vec3(0, 0, 1);
    // Takes the chord from 5 cm behind to 5 cm ahead; at an end, clamping leaves just the half
    // inside the path.
    const float step = std::min(0.05f, length * 0.5f);
    const float a = std::clamp(distance - step, 0.0f, length);
    const float b = std::clamp(distance + step, 0.0f, length);
    const Vec3 d = PointAtDistance(b) - PointAtDistance(a);
    const float len = math::Length(d);
    return len > 0 ? d / len : Vec3(0, 0, 1);
}

}  // namespace ember
