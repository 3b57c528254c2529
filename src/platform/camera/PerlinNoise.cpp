#include "platform/camera/PerlinNoise.h"

#include <cmath>

namespace ember {

float PerlinNoise::Gradient(std::int64_t lattice, std::uint32_t seed) {
    // A 32-bit integer mix (murmur finaliser) of the lattice point and the seed.
    std::uint32_t h = static_cast<std::uint32_t>(lattice) * 0x9E3779B1u ^ seed * 0x85EBCA77u;
    h ^= h >> 16;
    h *= 0x85EBCA6Bu;
    h ^= h >> 13;
    h *= 0xC2B2AE35u;
    h ^= h >> 16;
    return static_cast<float>(h) / 2147483647.5f - 1.0f;
}

float PerlinNoise::Sample(float x, std::uint32_t seed) {
    float cell = std::floor(x);
    auto i = static_cast<std::int64_t>(cell);
    float f = x - cell;
    float g0 = Gradient(i, seed) * f;
    float g1 = Gradient(i + 1, seed) * (f - 1.0f);
    float u = f * f * f * (f * (f * 6.0f - 15.0f) + 10.0f);
    // The interpolated ramps peak at 0.5 in size; doubled to fill [-1, 1].
    return 2.0f * (g0 + (g1 - g0) * u);
}

}  // namespace ember
