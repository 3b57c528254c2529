#pragma once
#include <cstdint>

#include "platform/math/Math.h"

namespace ember {

// A colour of four 8-bit channels, as scene data writes it.
struct Rgba8 {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;

    bool operator==(const Rgba8&) const = default;
    Vec4 ToLinear() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
    static Rgba8 FromFloat(Vec4 c);
    static Rgba8 Lerp(Rgba8 a, Rgba8 b, float t);
};

}  // namespace ember
