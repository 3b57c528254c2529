/*
 * Maps tween progress to eased progress, clamping the input before a formula is chosen, so the
 * bounce helper only sees values from 0 to below 1.
 */
#include "platform/tween/Ease.h"

#include <algorithm>
#include <cmath>

#include "platform/math/Math.h"

namespace ember {

static float OutBounce(float t) {
    // Four parabolic hops of falling height, the last one landing at 1.
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        // Centres the hop on its lowest point: t = 0.5 becomes about -0.045, giving 0.016 + 0.75 =
        // 0.766.
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

float EvaluateCurvedEase(Ease ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    if (t >= 1.0f) return 1.0f;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::OutSine:
            return std::sin(t * math::kPi * 0.5f);
        case Ease::OutQuad:
            return t * (2.0f - t);
        case Ease::OutBounce:
            return OutBounce(t);
    }
    // Reached only by a value outside the enum, which then eases linearly.
    return t;
}

}  // namespace ember
