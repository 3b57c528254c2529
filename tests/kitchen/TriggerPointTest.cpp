// A stand-on spot: enter, stay and leave in every order, with and without a preparation delay.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "kitchen/TriggerPoint.h"
#include "platform/scene/World.h"
#include "platform/tween/TweenService.h"
#include "platform/ui/Image.h"

namespace emberwood::test {
namespace {

// One action in a script. `seconds` is read for Wait alone; Enter and Exit leave it at 0.
struct Step {
    enum Kind { Enter, Exit, Wait } kind;
    double seconds = 0;
};

// A script run with one preparation delay, and how often each callback list must have fired by its
// end. The name becomes part of the test's name, so it must be unique and hold no spaces.
struct Case {
    std::string name;
    float delay;
    std::vector<Step> steps;
    int stops, cancels, leaves;
};

class TriggerPointTest : public ::testing::TestWithParam<Case> {
  protected:
    void SetUp() override {
        world = std::make_unique<ember::World>();
        ember::GameObject* o = world->CreateObject("Spot");
        fill = o->AddComponent<ember::Image>();
        // Neither empty nor full, so the fill test can see that entering resets it to 0.
        fill->fillAmount = 0.7f;
        point = o->AddComponent<TriggerPoint>();
        point->fillerImg = ember::Ref<ember::Image>(fill);
        point->actionAfter_StopOnTrigger.AddListener([this] { ++stops; });
        point->actionAfter_CancelPreparingTrigger.AddListener([this] { ++cancels; });
        point->actionAfter_LeaveTrigger.AddListener([this] { ++leaves; });
        world->Step(1.0 / 60);
    }
    void Run(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) world->Step(1.0 / 60);
    }
    std::unique_ptr<ember::World> world;
    ember::Image* fill = nullptr;
    TriggerPoint* point = nullptr;
    int stops = 0, cancels = 0, leaves = 0;
};

TEST_P(TriggerPointTest, FiresEachListOnlyWhenItShould) {
    const Case& c = GetParam();
    point->delayOnTriggerPreparing = c.delay;
    // Enter and Exit act without running a frame, so neighbouring steps fall at the same moment;
    // Wait alone moves time on.
    for (const Step& s : c.steps) {
        if (s.kind == Step::Enter) point->TriggerEnter();
        if (s.kind == Step::Exit) point->TriggerExit();
        if (s.kind == Step::Wait) Run(s.seconds);
    }
    EXPECT_EQ(stops, c.stops);
    EXPECT_EQ(cancels, c.cancels);
    EXPECT_EQ(leaves, c.leaves);
}

// SecondEnterDoesNotRestart waits 0.3 s and 0.25 s: the 0.55 s total passes the 0.5 s delay, but a
// timer restarted by the second enter would have reached just 0.25 s and fired nothing. With a
// negative delay nothing is left pending, so two enters fire twice.
INSTANTIATE_TEST_SUITE_P(
    Sequences, TriggerPointTest,
    ::testing::Values(
        Case{"ExitBeforeDelayCancels",
             0.5f,
             {{Step::Enter}, {Step::Wait, 0.2}, {Step::Exit}, {Step::Wait, 1}},
             0,
             1,
             0},
        Case{"StayFiresOnce", 0.5f, {{Step::Enter}, {Step::Wait, 0.6}, {Step::Wait, 2}}, 1, 0, 0},
        Case{"ExitAfterFiringLeaves", 0.5f, {{Step::Enter}, {Step::Wait, 0.6}, {Step::Exit}}, 1, 0, 1},
        Case{"SecondEnterDoesNotRestart",
             0.5f,
             {{Step::Enter}, {Step::Wait, 0.3}, {Step::Enter}, {Step::Wait, 0.25}},
             1,
             0,
             0},
        Case{"ExitWithoutEnterLeaves", 0.5f, {{Step::Exit}}, 0, 0, 1},
        Case{"NoDelayFiresInsideEnter", 0.0f, {{Step::Enter}}, 1, 0, 0},
        Case{"NoDelayThenExitLeaves", 0.0f, {{Step::Enter}, {Step::Exit}}, 1, 0, 1},
        Case{"NegativeDelayFiresAtOnce", -1.0f, {{Step::Enter}, {Step::Enter}}, 2, 0, 0}),
    [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

// Shares the fixture with the parameterised test but has no parameter of its own, so GetParam must
// not be called here.
TEST_F(TriggerPointTest, FillRunsUpOverTheDelayEmptiesWhenFiringAndRunsBackOnCancel) {
    point->delayOnTriggerPreparing = 1.0f;
    point->TriggerEnter();
    EXPECT_FLOAT_EQ(fill->fillAmount, 0.0f);  // starts from empty
    Run(0.5);
    EXPECT_NEAR(fill->fillAmount, 0.5f, 0.05f);
    point->TriggerExit();
    EXPECT_EQ(cancels, 1);
    Run(0.1);
    EXPECT_GT(fill->fillAmount, 0.05f);  // on its way down over 0.2 s
    EXPECT_LT(fill->fillAmount, 0.45f);
    // Brings the time since the exit to 0.25 s, past the 0.2 s run-back.
    Run(0.15);
    EXPECT_FLOAT_EQ(fill->fillAmount, 0.0f);

    // The cancelled attempt must leave no time behind: 0.95 s into this one nothing has fired, and
    // 1.05 s is past the 1 s delay.
    point->TriggerEnter();
    Run(0.95);
    EXPECT_GT(fill->fillAmount, 0.85f);
    EXPECT_EQ(stops, 0);
    Run(0.1);
    EXPECT_EQ(stops, 1);
    EXPECT_FLOAT_EQ(fill->fillAmount, 0.0f);  // jumps from full to empty as the actions fire
    Run(0.5);
    EXPECT_FLOAT_EQ(fill->fillAmount, 0.0f);
}

// At time scale 4 a timer on game time would be done after 0.25 s, so no stop at 0.5 s shows that
// scaling is ignored. The second run ends at 1.05 s, just past the delay.
TEST_F(TriggerPointTest, PreparationIsTimedInRealSeconds) {
    world->clock().timeScale = 4;
    point->delayOnTriggerPreparing = 1.0f;
    point->TriggerEnter();
    Run(0.5);
    EXPECT_EQ(stops, 0);
    Run(0.55);
    EXPECT_EQ(stops, 1);
}

}  // namespace
}  // namespace emberwood::test
