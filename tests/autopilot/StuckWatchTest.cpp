#include <gtest/gtest.h>

#include "autopilot/StuckWatch.h"

using namespace emberwood;

namespace {

// One notice when the patience runs out, none while the goal comes closer or something it
// watches changes, and the count starts again for a new goal.
TEST(StuckWatch, TellsOnceWhenNothingMovesForItsPatience) {
    StuckWatch watch(30);
    EXPECT_FALSE(watch.Watch("serve", 10, 1, 0));
    EXPECT_FALSE(watch.Watch("serve", 10.2f, 1, 29.9));
    EXPECT_TRUE(watch.Watch("serve", 10, 1, 30));
    EXPECT_FALSE(watch.Watch("serve", 10, 1, 31)) << "one line per stall";
    EXPECT_TRUE(watch.Watch("serve", 10, 1, 60));

    struct Case {
        const char* what;
        float distance;
        std::uint64_t progress;
        bool resets;
    };
    const Case cases[] = {
        {"serve", 9.4f, 1, true},   // half a metre closer
        {"serve", 9.8f, 1, false},  // closer, but by less
        {"serve", 10, 2, true},     // what it watches changed (money came in)
        {"hunt", 10, 1, true},      // another goal
        {"serve", 12, 1, false},    // farther away
    };
    for (const Case& c : cases) {
        StuckWatch w(30);
        w.Watch("serve", 10, 1, 0);
        EXPECT_FALSE(w.Watch(c.what, c.distance, c.progress, 20)) << c.what << " " << c.distance;
        EXPECT_EQ(w.Watch(c.what, c.distance, c.progress, 30), !c.resets) << c.what << " " << c.distance;
        // Either the reset stall runs out 30 s after it, or the next one comes 30 s after the first.
        EXPECT_EQ(w.Watch(c.what, c.distance, c.progress, 50), c.resets) << c.what << " " << c.distance;
    }
}

}  // namespace
