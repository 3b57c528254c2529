#pragma once

namespace ember {

// Shapes of the tweens that do more than go from a start to an end. `progress` is the eased
// progress in [0, 1].
struct TweenPath {
    // Height above the straight line from start to end, as a fraction of the jump power: `jumps`
    // parabolic hops, each 1 at its middle and 0 where it lands.
    // Inline: every step of every jump asks for it.
    static float JumpArc(float progress, int jumps) {
        const int n = jumps > 1 ? jumps : 1;
        const float p = (progress < 0.0f ? 0.0f : progress > 1.0f ? 1.0f : progress) * static_cast<float>(n);
        if (p >= static_cast<float>(n)) return 0;
        const float hop = p - static_cast<float>(static_cast<int>(p));  // p >= 0: truncation floors
        return 4.0f * hop * (1.0f - hop);
    }
    // Offset from the start value as a fraction of the punch strength: `vibrato` swings, damped
    // linearly to nothing at the end; swings back past the start are scaled by `elasticity`
    // (0 never goes below the start, 1 goes as far back as forward).
    static float Punch(float progress, int vibrato, float elasticity);
};

}  // namespace ember
