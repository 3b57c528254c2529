#pragma once
#include <cstdint>

#include "platform/math/Math.h"

namespace ember {

// The game's one seeded generator (xoshiro128**), so runs with one seed repeat exactly on any
// machine. The static forms use the current world's generator.
class Random {
  public:
    explicit Random(std::uint64_t seed = 1) { Seed(seed); }
    void Seed(std::uint64_t seed);
    std::uint32_t NextU32();
    float NextFloat01();  // [0, 1)

    int RangeInt(int minInclusive, int maxExclusive);  // min when the range is empty
    float RangeFloat(float minInclusive, float maxInclusive);
    Vec3 InsideUnitSphereVec();
    std::uint64_t StateHash() const;

    static int Range(int minInclusive, int maxExclusive);
    static float Range(float minInclusive, float maxInclusive);
    static Vec3 InsideUnitSphere();
    static float Value();

  private:
    std::uint32_t s_[4];
};

}  // namespace ember
