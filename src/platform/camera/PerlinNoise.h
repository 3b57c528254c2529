#pragma once
#include <cstdint>

namespace ember {

// One-dimensional gradient noise: smooth, repeatable for a seed, in [-1, 1], zero at whole
// numbers. The camera shake reads six seeded channels of it.
class PerlinNoise {
  public:
    static float Sample(float x, std::uint32_t seed);

  private:
    static float Gradient(std::int64_t lattice, std::uint32_t seed);
};

}  // namespace ember
