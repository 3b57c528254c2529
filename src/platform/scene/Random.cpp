/*
 * Turns a 64-bit seed into four words of state and derives its draws from NextU32, so the order
 * and number of draws decide all later results. The static forms forward to the current world's
 * generator and need a world to exist.
 */
#include "platform/scene/Random.h"

#include "platform/scene/World.h"

namespace ember {

static std::uint32_t Rotl(std::uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}

void Random::Seed(std::uint64_t seed) {
    // splitmix64 spreads any seed over the four words.
    for (auto& word : s_) {
        seed += 0x9e3779b97f4a7c15ull;
        std::uint64_t z = seed;
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        word = static_cast<std::uint32_t>(z ^ (z >> 31));
    }
    // The all-zero state would map to itself and yield zeros forever.
    if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) s_[0] = 1;
}

std::uint32_t Random::NextU32() {
    std::uint32_t result = Rotl(s_[1] * 5, 7) * 9;
    std::uint32_t t = s_[1] << 9;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 11);
    return result;
}

float Random::NextFloat01() {
    // Keeps the top 24 bits, which a float holds exactly, so the largest result is
    // 16777215/16777216 and never 1.
    return (NextU32() >> 8) * (1.0f / 16777216.0f);
}

int Random::RangeInt(int lo, int hi) {
    // An empty range returns without drawing, so the sequence does not advance.
    if (hi <= lo) return lo;
    std::uint32_t span = static_cast<std::uint32_t>(static_cast<std::int64_t>(hi) - lo);
    return lo + static_cast<int>(NextU32() % span);
}

float Random::RangeFloat(float lo, float hi) {
    float u = (NextU32() >> 8) * (1.0f / 16777215.0f);  // [0, 1] closed
    return lo + (hi - lo) * u;
}

Vec3 Random::InsideUnitSphereVec() {
    // Rejection sampling: each try takes three draws, so the number used varies.
    for (;;) {
        Vec3 p{RangeFloat(-1, 1), RangeFloat(-1, 1), RangeFloat(-1, 1)};
        if (glm::dot(p, p) <= 1.0f) return p;
    }
}

std::uint64_t Random::StateHash() const {
    return (std::uint64_t(s_[0]) << 32 | s_[1]) ^ (std::uint64_t(s_[2]) << 32 | s_[3]);
}

int Random::Range(int lo, int hi) {
    return World::Current().random().RangeInt(lo, hi);
}
float Random::Range(float lo, float hi) {
    return World::Current().random().RangeFloat(lo, hi);
}
Vec3 Random::InsideUnitSphere() {
    return World::Current().random().InsideUnitSphereVec();
}
float Random::Value() {
    return World::Current().random().RangeFloat(0, 1);
}

}  // namespace ember
