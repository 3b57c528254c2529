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
float EvaluateEase(Ease ease, float t);

}  // namespace ember
