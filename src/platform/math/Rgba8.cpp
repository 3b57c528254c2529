/*
 * Converts colours between floats and bytes; blending stays in floats and rounds once.
 */
#include "platform/math/Rgba8.h"

#include <algorithm>
#include <cmath>

namespace ember {

static std::uint8_t Channel(float v) {
    // Clamped first so the cast fits a byte; 0.5 gives 127.5, which rounds to 128.
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

Rgba8 Rgba8::FromFloat(Vec4 c) {
    return {Channel(c.x), Channel(c.y), Channel(c.z), Channel(c.w)};
}

Rgba8 Rgba8::Lerp(Rgba8 a, Rgba8 b, float t) {
    Vec4 fa = a.ToLinear(), fb = b.ToLinear();
    return FromFloat(fa + (fb - fa) * t);
}

}  // namespace ember
