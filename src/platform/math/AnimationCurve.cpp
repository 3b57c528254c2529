/*
 * Evaluates a keyframed curve by walking to the first segment that ends at or after the time and
 * blending its two keys. Nothing here sorts the keys, so they must already be in ascending time
 * order.
 */
#include "platform/math/AnimationCurve.h"

namespace ember {

float AnimationCurve::Evaluate(float t) const {
    if (keys.empty()) return 0;
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    for (std::size_t i = 0; i + 1 < keys.size(); ++i) {
        const Key& a = keys[i];
        const Key& b = keys[i + 1];
        if (t > b.time) continue;
        float dt = b.time - a.time;
        if (dt <= 0) return b.value;
        float s = (t - a.time) / dt;
        float s2 = s * s, s3 = s2 * s;
        float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
        // Tangents are slopes per unit of time, so dt scales them to the segment. Linear(0, 0, 2,
        // 10) has slope 5; at t = 1 this gives 0 + 1.25 + 5 - 1.25 = 5.
        return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
    }
    return keys.back().value;
}

void AnimationCurve::SmoothTangents() {
    for (std::size_t i = 0; i < keys.size(); ++i) {
        float slope = 0;
        if (keys.size() > 1) {
            const Key& prev = keys[i == 0 ? 0 : i - 1];
            const Key& next = keys[i + 1 < keys.size() ? i + 1 : i];
            float dt = next.time - prev.time;
            // An end key stands in for its own missing neighbour, which leaves a one-sided slope
            // there.
            slope = dt > 0 ? (next.value - prev.value) / dt : 0;
        }
        keys[i].inTangent = keys[i].outTangent = slope;
    }
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    float slope = t1 > t0 ? (v1 - v0) / (t1 - t0) : 0;
    AnimationCurve c;
    c.keys = {{t0, v0, slope, slope}, {t1, v1, slope, slope}};
    return c;
}

}  // namespace ember
