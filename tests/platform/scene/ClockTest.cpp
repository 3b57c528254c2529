/*
 * Runs a table of clock settings through World::Step and compares the number of FixedUpdate calls
 * a counting behaviour received. Each row gets its own World, so no leftover time passes between
 * rows.
 */
#include <gtest/gtest.h>

#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/World.h"

using namespace ember;

namespace {

class StepCounter : public Behaviour {
    EMBER_COMPONENT(StepCounter)
  public:
    int steps = 0;
    void FixedUpdate() override { ++steps; }
};
EMBER_DEFINE_TYPE(StepCounter)
void StepCounter::Reflect(Reflector<StepCounter>&) {}

TEST(Clock, FixedStepsPerFrameAreBoundedAndNormalClocksRunAsBefore) {
    struct Case {
        const char* what;
        float fixedDeltaTime;
        float timeScale;
        int frames;
        double realDelta;
        int expectedSteps;
    };
    // 60 frames of 1/60 s make one second, so 1 / 0.02 = 50 steps, or 5000 at time scale 100. The
    // 5 s frame yields 16 steps (0.32 s) and 1666 at scale 100 (33.32 s), so it is cut to about a
    // third of a second before scaling. Both tiny steps stop at 2000 per frame.
    const Case cases[] = {
        {"one second at 60 frames a second", 0.02f, 1, 60, 1.0 / 60, 50},
        {"time scale 100, headless", 0.02f, 100, 60, 1.0 / 60, 5000},
        {"a slow frame is cut to the maximum frame time", 0.02f, 1, 1, 5.0, 16},
        {"a slow frame at time scale 100", 0.02f, 100, 1, 5.0, 1666},
        {"a tiny fixed step", 1e-6f, 1, 2, 1.0 / 60, 4000},
        {"a fixed step that would never end the frame", 1e-30f, 1, 1, 1.0 / 60, 2000},
        {"no fixed step", 0.0f, 1, 3, 1.0 / 60, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World world;
        world.clock().fixedDeltaTime = c.fixedDeltaTime;
        world.clock().timeScale = c.timeScale;
        auto* counter = world.CreateObject("Counter")->AddComponent<StepCounter>();
        for (int i = 0; i < c.frames; ++i) world.Step(c.realDelta);
        EXPECT_EQ(counter->steps, c.expectedSteps);
    }
}

}  // namespace
