#pragma once

namespace ember {

// The easing of a tween: how its progress in [0, 1] maps to how far it has come. Tweens that
// choose none use OutQuad. A keyframed curve from the scene data can replace any of these
// (TweenHandle::SetEase(const AnimationCurve&)).
enum class Ease {
    Linear,
    OutSine,
    OutQuad,
    OutBounce,
};

// 0 at t = 0 and 1 at t = 1 for every ease; t is clamped to [0, 1].
// The eases that need more than a multiply or two.
float EvaluateCurvedEase(Ease ease, float t);

// Eased progress at `t` in [0, 1]; 1 at the end whatever the ease. Inline for the tween phase,
// which asks once for every running tween.
inline float EvaluateEase(Ease ease, float t) {
    if (!(t < 1.0f)) return 1.0f;
    if (!(t > 0.0f)) t = 0.0f;
    if (ease == Ease::OutQuad) return t * (2.0f - t);
    if (ease == Ease::Linear) return t;
    return EvaluateCurvedEase(ease, t);
}

}  // namespace ember
