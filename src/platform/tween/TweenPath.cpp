/*
 * Turns progress into a damped sine offset for punch tweens.
 */
#include "platform/tween/TweenPath.h"

#include <algorithm>
#include <cmath>

#include "platform/math/Math.h"

namespace ember {

float TweenPath::Punch(float progress, int vibrato, float elasticity) {
    float p = std::clamp(progress, 0.0f, 1.0f);
    int swings = std::max(vibrato, 1);
    // With 2 swings, elasticity 0.5 and p 0.75, sin(1.5 pi) = -1 becomes -0.5, then -0.125 once
    // damped.
    float wave = std::sin(math::kPi * static_cast<float>(swings) * p);
    if (wave < 0) wave *= std::clamp(elasticity, 0.0f, 1.0f);
    return wave * (1.0f - p);
}

}  // namespace ember
