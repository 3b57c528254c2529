#pragma once
#include "platform/math/Math.h"
#include "platform/math/Rgba8.h"

namespace ember {

// Interpolation of the value types a generic tween can drive. Each returns `b` exactly at t = 1,
// so a finished tween lands on its end value bit for bit.
struct TweenValue {
    static float Lerp(float a, float b, float t) { return t == 1.0f ? b : a + (b - a) * t; }
    static Vec2 Lerp(Vec2 a, Vec2 b, float t) { return {Lerp(a.x, b.x, t), Lerp(a.y, b.y, t)}; }
    static Vec3 Lerp(Vec3 a, Vec3 b, float t) {
        return {Lerp(a.x, b.x, t), Lerp(a.y, b.y, t), Lerp(a.z, b.z, t)};
    }
    static Vec4 Lerp(Vec4 a, Vec4 b, float t) {
        return {Lerp(a.x, b.x, t), Lerp(a.y, b.y, t), Lerp(a.z, b.z, t), Lerp(a.w, b.w, t)};
    }
    static Rgba8 Lerp(Rgba8 a, Rgba8 b, float t) { return t == 1.0f ? b : Rgba8::Lerp(a, b, t); }
    static Quat Lerp(Quat a, Quat b, float t) { return t == 1.0f ? b : math::Slerp(a, b, t); }
};

}  // namespace ember
