#include "platform/anim/AnimationTrack.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace ember {

Vec3 AnimationTrack::Sample(float time) const {
    if (keys.empty()) return Vec3(0.0f);
    // Written so that a time that is not a number (a state run at an infinite speed) gets the
    // first key rather than a search that runs off the end.
    if (!(time > keys.front().time)) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    auto next =
        std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& k) { return t < k.time; });
    const Key& b = *next;
    const Key& a = *(next - 1);
    float span = b.time - a.time;
    float u = span > 0 ? (time - a.time) / span : 1.0f;
    switch (interpolation) {
        case Interpolation::Step:
            return a.value;
        case Interpolation::Smooth:
            u = u * u * (3.0f - 2.0f * u);
            break;
        case Interpolation::Linear:
            break;
    }
    return a.value + (b.value - a.value) * u;
}

bool AnimationTrack::HoldsOneValue() const {
    if (keys.empty()) return false;
    const Vec3 first = keys.front().value;
    for (int i = 0; i < 3; ++i)
        if (!std::isfinite(first[i]) || (std::signbit(first[i]) && first[i] == 0)) return false;
    for (const Key& k : keys)
        if (std::memcmp(&k.value, &first, sizeof first) != 0) return false;
    return true;
}

}  // namespace ember
