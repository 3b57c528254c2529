#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <random>
#include <utility>

#include "platform/physics/TriggerPairSides.h"

using namespace ember;

namespace {

TriggerPairSides::Key PairOf(std::uint32_t a, std::uint32_t b, std::uint32_t generation = 1) {
    return {{a, generation}, {b, generation}};
}

}  // namespace

// Pairs held, added to and taken in any order, with many forgotten in between (the table closes
// the gaps they leave), read back as a plain map holds them. Few collider slots and several
// generations of each, so pairs crowd the same places and the table grows through it all.
TEST(TriggerPairSides, HoldsWhatAPlainMapHoldsThroughGrowthAndRemovals) {
    TriggerPairSides sides;
    std::map<std::pair<std::uint64_t, std::uint64_t>, std::uint8_t> expected;
    auto ref = [](const TriggerPairSides::Key& k) {
        return std::pair{(std::uint64_t(k.first.index) << 32) | k.first.generation,
                         (std::uint64_t(k.second.index) << 32) | k.second.generation};
    };
    std::mt19937 random(7);
    for (int step = 0; step < 60000; ++step) {
        const auto key = PairOf(random() % 40, random() % 40, 1 + random() % 3);
        const std::uint8_t bits = std::uint8_t(1 + random() % 2);
        switch (random() % 4) {
            case 0:
                sides.Set(key, bits);
                expected[ref(key)] = bits;
                break;
            case 1:
                sides.Add(key, bits);
                expected[ref(key)] |= bits;
                break;
            default: {
                auto it = expected.find(ref(key));
                const std::uint8_t was = it == expected.end() ? 0 : it->second;
                ASSERT_EQ(sides.Take(key), was) << "step " << step;
                if (it != expected.end()) expected.erase(it);
            }
        }
        ASSERT_EQ(sides.size(), expected.size()) << "step " << step;
    }
    for (std::uint32_t a = 0; a < 40; ++a)
        for (std::uint32_t b = 0; b < 40; ++b)
            for (std::uint32_t g = 1; g <= 3; ++g) {
                auto it = expected.find(ref(PairOf(a, b, g)));
                EXPECT_EQ(sides.Get(PairOf(a, b, g)), it == expected.end() ? 0 : it->second);
            }
}

// A pair and its reverse are two pairs; an empty table answers without holding anything.
TEST(TriggerPairSides, OrderOfThePairCountsAndEmptyTablesAnswer) {
    TriggerPairSides sides;
    EXPECT_EQ(sides.Get(PairOf(1, 2)), 0);
    EXPECT_EQ(sides.Take(PairOf(1, 2)), 0);
    sides.Set(PairOf(1, 2), 1);
    EXPECT_EQ(sides.Get(PairOf(2, 1)), 0);
    sides.Add(PairOf(2, 1), 2);
    EXPECT_EQ(sides.Get(PairOf(1, 2)), 1);
    EXPECT_EQ(sides.Take(PairOf(2, 1)), 2);
    EXPECT_EQ(sides.size(), 1u);
}
