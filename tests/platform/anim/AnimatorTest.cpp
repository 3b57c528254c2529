/*
 * Plays animation sets on a small walker hierarchy and checks poses, events, state changes and set
 * swaps. Time moves either by whole world frames or by a direct Advance on the animator, which
 * then poses transforms and calls methods that behaviours on its object have reflected. Those
 * behaviours append to one process-wide call list, which the fixture empties before each test. The
 * suites share a single fixture under several names, and a captured log shows which misuse is
 * reported and how often. Most expected numbers follow from 60 frames per second and the key times
 * of the clips.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "platform/anim/AnimationSystem.h"
#include "platform/anim/AnimationTrack.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorControllerLibrary.h"
#include "platform/anim/AnimatorControllerLoader.h"
#include "platform/log/Log.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/World.h"

namespace ember::test {

// One event received by a test behaviour: who got it, the method with its argument as text, and
// the game time at that moment.
struct AnimCall {
    std::string who;
    std::string what;
    float time;
};
// The list is a function-local static, so it outlives every world and fixture. Tests see only
// their own calls because SetUp clears it.
inline std::vector<AnimCall>& AnimCalls() {
    static std::vector<AnimCall> calls;
    return calls;
}

// Receives the walker's footfall and sit events.
class AnimStepListener : public Behaviour {
    EMBER_COMPONENT(AnimStepListener)
  public:
    // Tells apart several listeners in one test; Calls() filters by it.
    std::string label = "listener";
    void Step(int foot) { AnimCalls().push_back({label, "Step " + std::to_string(foot), Time::time()}); }
    void SatDown() { AnimCalls().push_back({label, "SatDown", Time::time()}); }
};
EMBER_DEFINE_TYPE(AnimStepListener)
void AnimStepListener::Reflect(Reflector<AnimStepListener>& r) {
    // Events look methods up by these reflected names, so "Step" and "SatDown" must match the
    // method names written in the clips.
    r.Field("label", &AnimStepListener::label)
        .Method("Step", &AnimStepListener::Step)
        .Method("SatDown", &AnimStepListener::SatDown);
}

// A second receiver of Step only, with a float argument.
class AnimStepEcho : public Behaviour {
    EMBER_COMPONENT(AnimStepEcho)
  public:
    // Takes a float where the listener takes an int, so one event has to be converted for each
    // receiver. The cast back to int makes both write the same text, "Step 1".
    void Step(float foot) {
        AnimCalls().push_back({"echo", "Step " + std::to_string(int(foot)), Time::time()});
    }
};
EMBER_DEFINE_TYPE(AnimStepEcho)
void AnimStepEcho::Reflect(Reflector<AnimStepEcho>& r) {
    r.Method("Step", &AnimStepEcho::Step);
}

// Reflects nothing: animation events pass it by.
class AnimBystander : public Behaviour {
    EMBER_COMPONENT(AnimBystander)
};
EMBER_DEFINE_TYPE(AnimBystander)
void AnimBystander::Reflect(Reflector<AnimBystander>&) {}

// Destroys its own object from the first footfall, as a clip ending in a removal would.
class AnimSelfDestroyer : public Behaviour {
    EMBER_COMPONENT(AnimSelfDestroyer)
  public:
    // The call is recorded before the object is destroyed, so the list shows that the first
    // footfall arrived even though nothing after it should.
    void Step(int foot) {
        AnimCalls().push_back({"destroyer", "Step " + std::to_string(foot), Time::time()});
        Destroy(&gameObject());
    }
};
EMBER_DEFINE_TYPE(AnimSelfDestroyer)
void AnimSelfDestroyer::Reflect(Reflector<AnimSelfDestroyer>& r) {
    r.Method("Step", &AnimSelfDestroyer::Step);
}

}  // namespace ember::test

using namespace ember;
using namespace ember::test;

namespace {

// A set can be named by a full path, as here, or by a short name, as "no_such_set" is below. The
// animator reports the name just as it was given, and the tests compare against that.
const std::string kWalker = std::string(EMBER_SOURCE_DIR) + "/tests/fixtures/animators/test_walker.json";
const std::string kCarrying =
    std::string(EMBER_SOURCE_DIR) + "/tests/fixtures/animators/test_walker_carrying.json";
constexpr double kDt = 1.0 / 60.0;

// Builds Walker > Body > LeftLeg and Arms, with the animator on the walker. The raw pointers are
// borrowed from the world that creates the objects and are useless once an object is destroyed.
struct AnimatorFixture : ::testing::Test {
    World world;
    LogCapture log;
    GameObject* walker = nullptr;
    Transform* body = nullptr;
    Transform* leg = nullptr;
    Transform* arms = nullptr;
    Animator* animator = nullptr;

    void SetUp() override {
        AnimCalls().clear();
        walker = world.CreateObject("Walker");
        body = &world.CreateObject("Body", &walker->transform())->transform();
        leg = &world.CreateObject("LeftLeg", body)->transform();
        arms = &world.CreateObject("Arms", body)->transform();
        // Gives the arms a rest pose other than identity, before the set is bound. The swap test
        // can then tell a return to the rest pose from a reset to zero.
        arms->localRotation = math::FromEuler({0, 0, 20});
        animator = walker->AddComponent<Animator>();
        ASSERT_TRUE(animator->SetController(kWalker));
    }

    // Euler angles come back in the range up to 360, so a backward swing of -30 reads as 330.
    // Taking the difference from 0 folds it to a signed angle that can be compared with the keys.
    float LegPitch() const { return math::DeltaAngle(0, math::ToEuler(leg->localRotation).x); }
    // Keeps the order in which the calls arrived, so a comparison with a list checks the sequence
    // as well as the count.
    std::vector<std::string> Calls(const std::string& who) const {
        std::vector<std::string> out;
        for (auto& c : AnimCalls())
            if (c.who == who) out.push_back(c.what);
        return out;
    }
};

using AnimatorEvents = AnimatorFixture;
using AnimatorStates = AnimatorFixture;
using AnimatorSwap = AnimatorFixture;

TEST_F(AnimatorEvents, LoopingClipFiresBothEventsAtTheirTimesEveryLoop) {
    walker->AddComponent<AnimStepListener>();
    // 30 frames are 0.5 s, half of the one-second idle loop.
    world.RunFrames(30, kDt);
    EXPECT_NEAR(body->localPosition.y, 0.1f, 1e-4f) << "the body bobs up to 0.1 at half a loop";
    // 3.1 s is 186 frames, of which 30 have run. Stopping there takes in the footfall at 2.75 and
    // stays short of the next one at 3.25.
    world.RunFrames(int(std::round(3.1 / kDt)) - 30, kDt);

    // Idle loops every second with footfalls at 0.25 and 0.75: each fires in the first frame
    // that reaches its time.
    const float expected[] = {0.25f, 0.75f, 1.25f, 1.75f, 2.25f, 2.75f};
    ASSERT_EQ(AnimCalls().size(), 6u);
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(AnimCalls()[i].what, i % 2 == 0 ? "Step 1" : "Step 2");
        // An event may come up to one frame late but never early. The small allowance below the
        // expected time covers rounding in the summed frame times.
        EXPECT_GE(AnimCalls()[i].time, expected[i] - 1e-4f) << "call " << i;
        EXPECT_LT(AnimCalls()[i].time, expected[i] + kDt) << "call " << i;
    }
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(AnimatorEvents, OneLongStepFiresEveryEventItCrossesInOrder) {
    walker->AddComponent<AnimStepListener>();
    // A single step of 2.5 s crosses 0.25, 0.75, 1.25, 1.75 and 2.25: two whole loops and the
    // first footfall of the third.
    animator->Advance(2.5f);
    EXPECT_EQ(Calls("listener"),
              (std::vector<std::string>{"Step 1", "Step 2", "Step 1", "Step 2", "Step 1"}));
}

TEST_F(AnimatorEvents, EventsReachEveryBehaviourThatHasTheMethodAndOnlyThose) {
    walker->AddComponent<AnimBystander>();
    walker->AddComponent<AnimStepListener>()->label = "first";
    walker->AddComponent<AnimStepEcho>();  // takes the argument as a float
    walker->AddComponent<AnimStepListener>()->label = "second";
    body->gameObject().AddComponent<AnimStepListener>()->label = "child";  // not the animator's object
    // 0.3 s passes only the footfall at 0.25, so each receiver gets exactly one call.
    animator->Advance(0.3f);

    std::vector<std::string> order;
    for (auto& c : AnimCalls()) order.push_back(c.who + ":" + c.what);
    // Receivers are called in the order their components were added, and a listener on the child
    // object gets nothing.
    EXPECT_EQ(order, (std::vector<std::string>{"first:Step 1", "echo:Step 1", "second:Step 1"}));
    EXPECT_TRUE(log.Lines().empty()) << "behaviours without the method are passed silently";
}

TEST_F(AnimatorEvents, EventWithNoReceiverWarnsOnceAndDestroyingTheObjectStopsTheStep) {
    animator->Advance(2.0f);  // four footfalls, nobody listens
    // Four unheard footfalls give one line: the warning is not repeated for the same event.
    EXPECT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains("animation event \"Step\" has no receiver"));

    walker->AddComponent<AnimSelfDestroyer>();
    // The step runs from 2.0 to 3.0 s and crosses 2.25 and 2.75. The animator has to notice
    // between events that its object was destroyed, or the second footfall would still be
    // delivered.
    animator->Advance(1.0f);  // would fire two footfalls; the first removes the object
    EXPECT_EQ(Calls("destroyer"), std::vector<std::string>{"Step 1"});
    // The walker and animator pointers must not be used from here on. A count of zero shows the
    // animation system no longer holds the freed animator.
    world.RunFrames(2, kDt);  // freed at the end of the frame; nothing left to advance
    EXPECT_EQ(world.System<AnimationSystem>().Count(), 0u);
}

TEST_F(AnimatorEvents, DisabledAnimatorHoldsItsPoseAndFiresNothing) {
    walker->AddComponent<AnimStepListener>();
    world.RunFrames(12, kDt);  // 0.2 s into idle
    Vec3 held = body->localPosition;
    animator->SetEnabled(false);
    // A full second would cross both footfalls if the disabled animator still kept time.
    world.RunFrames(60, kDt);
    EXPECT_TRUE(AnimCalls().empty());
    EXPECT_EQ(body->localPosition, held);
    animator->SetEnabled(true);
    // Four more frames bring the clip to 16/60 s, about 0.267, just past the footfall. Had
    // enabling restarted the clip, it would stand at 0.067 and fire nothing.
    world.RunFrames(4, kDt);  // continues from 0.2 s: the 0.25 footfall is next
    ASSERT_EQ(AnimCalls().size(), 1u);
    EXPECT_EQ(AnimCalls()[0].what, "Step 1");
}

TEST_F(AnimatorStates, BoolStartsTheWalkWithACrossFadeAndStopsIt) {
    world.RunFrames(1, kDt);
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
    EXPECT_FLOAT_EQ(LegPitch(), 0) << "idle leaves the leg at rest";

    // The new value can be read back at once, but the state machine acts on it only when the next
    // frame advances the animator.
    animator->SetBool("Walking", true);
    EXPECT_TRUE(animator->GetBool("Walking"));
    world.RunFrames(1, kDt);
    EXPECT_TRUE(animator->IsInTransition());
    EXPECT_EQ(animator->NextStateName(), "Walk");
    // 5/60 s into the 0.2 s fade the walk's leg is at 10 degrees; the blend shows 5/12 of it.
    world.RunFrames(5, kDt);
    EXPECT_NEAR(LegPitch(), 10.0f * 5 / 12, 0.05f);
    // The frame that started the fade left it at zero, so these 7 frames and the 5 before make 12:
    // the whole 0.2 s.
    world.RunFrames(7, kDt);
    EXPECT_FALSE(animator->IsInTransition());
    EXPECT_EQ(animator->CurrentStateName(), "Walk");

    // The walk swings the leg between +30 and -30 degrees, a full cycle every 0.5 s.
    float lo = 90, hi = -90;
    for (int i = 0; i < 30; ++i) {
        world.RunFrames(1, kDt);
        lo = std::min(lo, LegPitch());
        hi = std::max(hi, LegPitch());
    }
    // The leg turns 60 degrees in 15 frames, 4 per frame, so the frame nearest a turning point can
    // miss the peak by up to 2 degrees. The tolerance of 2.5 allows for that.
    EXPECT_NEAR(lo, -30, 2.5f);
    EXPECT_NEAR(hi, 30, 2.5f);

    animator->SetBool("Walking", false);
    world.RunFrames(1, kDt);  // no fade back: idle at once, and the leg returns to rest
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
    EXPECT_NEAR(LegPitch(), 0, 1e-3f);
}

TEST_F(AnimatorStates, TriggerPlaysTheOneShotOnceThenExitTimeReturnsToIdle) {
    walker->AddComponent<AnimStepListener>();
    world.RunFrames(6, kDt);
    AnimCalls().clear();
    animator->SetTrigger("Sit");
    world.RunFrames(1, kDt);
    EXPECT_EQ(animator->CurrentStateName(), "Sit");
    // 30 frames are 0.5 s. The clip does not loop, so its event must not fire a second time while
    // the last pose is held.
    world.RunFrames(30, kDt);  // past the 0.4 s clip: seated, the event fired once
    EXPECT_EQ(Calls("listener"), std::vector<std::string>{"SatDown"});
    EXPECT_NEAR(body->localPosition.y, -0.5f, 1e-4f);
    EXPECT_EQ(animator->CurrentStateName(), "Sit") << "holds the last pose until the exit time";
    world.RunFrames(10, kDt);  // exit time 1.5 of 0.4 s = 0.6 s after entering
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
    // Idle was entered about 0.6 s after Sit began and has now played a little under 0.6 s. That
    // is past its footfall at 0.25 and short of the one at 0.75, which gives the count of two
    // below.
    world.RunFrames(30, kDt);
    EXPECT_EQ(animator->CurrentStateName(), "Idle") << "the trigger was used up";
    EXPECT_EQ(Calls("listener").size(), 2u) << "SatDown once, then idle's first footfall";
}

TEST_F(AnimatorStates, PlayJumpsAndRestartsAndParametersKeepTheirValues) {
    world.RunFrames(10, kDt);
    // Play takes effect at once, without waiting for a frame and without needing a transition. The
    // next frame evaluates the new state's transitions as usual.
    animator->Play("Walk");
    EXPECT_EQ(animator->CurrentStateName(), "Walk");
    EXPECT_EQ(animator->NormalizedTime(), 0);
    world.RunFrames(1, kDt);
    EXPECT_EQ(animator->CurrentStateName(), "Idle") << "Walking is false, so the walk hands back";
    animator->Play("Sit");
    // Lets the clip move off zero first, so that the restart below can be seen.
    world.RunFrames(6, kDt);
    animator->Play("Sit");
    EXPECT_EQ(animator->NormalizedTime(), 0) << "playing the current state starts it again";

    EXPECT_FLOAT_EQ(animator->GetFloat("speed"), 0.5f) << "default from the file";
    EXPECT_EQ(animator->GetInteger("IdleIndex"), 2);
    animator->SetFloat("speed", 1.25f);
    animator->SetInteger("IdleIndex", 3);
    EXPECT_FLOAT_EQ(animator->GetFloat("speed"), 1.25f);
    EXPECT_EQ(animator->GetInteger("IdleIndex"), 3);
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(AnimatorStates, UnknownNamesAndWrongTypesWarnOnceEachAndChangeNothing) {
    world.RunFrames(3, kDt);
    // Fifteen bad calls are made in all, five in each round. The repeats show that warnings are
    // remembered per problem, not per call.
    for (int i = 0; i < 3; ++i) {
        animator->SetBool("Shooting", true);
        animator->SetTrigger("Shooting");
        animator->Play("Swim");
        animator->SetFloat("Walking", 1);  // a bool, not a float
        EXPECT_FALSE(animator->GetBool("Shooting"));
    }
    world.RunFrames(3, kDt);
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
    EXPECT_FALSE(animator->GetBool("Walking"));
    // Three lines: the unknown parameter "Shooting", shared by SetBool, SetTrigger and GetBool;
    // the unknown state "Swim"; and the wrong type used for "Walking".
    ASSERT_EQ(log.Lines().size(), 3u);
    EXPECT_EQ(log.Count("Animator on \"Walker\" (set \"" + kWalker + "\"): no parameter \"Shooting\""), 1);
    EXPECT_EQ(log.Count("Animator on \"Walker\" (set \"" + kWalker + "\"): no state \"Swim\""), 1);
    EXPECT_TRUE(log.Contains("\"Walking\" is a bool parameter; SetFloat ignored"));
    for (auto& line : log.Lines()) EXPECT_EQ(line.level, LogLevel::Warning);
}

TEST_F(AnimatorSwap, SwappingMidWalkKeepsWalkingInTheNewSet) {
    animator->SetBool("Walking", true);
    animator->SetFloat("speed", 0.9f);
    world.RunFrames(30, kDt);  // 0.5 s: through the fade and into the walk
    ASSERT_EQ(animator->CurrentStateName(), "Walk");
    // Normalized time also counts the loops already played; the remainder is the position within
    // the current cycle, which is what the swap must keep.
    float phase = std::fmod(animator->NormalizedTime(), 1.0f);

    ASSERT_TRUE(animator->SetController(kCarrying));
    EXPECT_EQ(animator->controllerName(), kCarrying);
    EXPECT_EQ(animator->CurrentStateName(), "Walk") << "the same-named state, without a detour through entry";
    EXPECT_NEAR(std::fmod(animator->NormalizedTime(), 1.0f), phase, 1e-5f)
        << "at the same point of its cycle";
    EXPECT_TRUE(animator->GetBool("Walking")) << "a parameter both sets share keeps its value";
    EXPECT_EQ(animator->GetInteger("speed"), 0) << "same name, other type: starts at its default";

    world.RunFrames(60, kDt);
    EXPECT_EQ(animator->CurrentStateName(), "Walk");
    EXPECT_LE(std::fabs(LegPitch()), 10.01f) << "the carrying walk's smaller stride";
    // Euler angles are reported without a sign, so -80 degrees reads as 280.
    EXPECT_NEAR(math::ToEuler(arms->localRotation).x, 280, 1e-2f) << "arms held out (-80 degrees)";
    EXPECT_NEAR(body->localPosition.y, 0, 1e-6f)
        << "idle's bob belongs to the old set: the body is back at rest";

    // Back to the first set: the arms are no longer animated and return to their rest pose.
    ASSERT_TRUE(animator->SetController(kWalker));
    world.RunFrames(1, kDt);
    EXPECT_EQ(animator->CurrentStateName(), "Walk");
    EXPECT_NEAR(math::Angle(arms->localRotation, math::FromEuler({0, 0, 20})), 0, 1e-2f);
}

TEST_F(AnimatorSwap, StateMissingFromTheNewSetFallsBackToItsEntry) {
    animator->SetTrigger("Sit");
    // 0.1 s, still inside the 0.4 s clip, so the swap happens while Sit is playing.
    world.RunFrames(6, kDt);
    ASSERT_EQ(animator->CurrentStateName(), "Sit");
    ASSERT_TRUE(animator->SetController(kCarrying));
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
    // Runs on for two frames to show that the fallback is stable and nothing sends the animator
    // elsewhere.
    world.RunFrames(2, kDt);
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
}

TEST_F(AnimatorSwap, SetThatCannotBeLoadedLogsOnceAndTheOldSetPlaysOn) {
    // A remembered failure is not logged again, so without clearing, an earlier request for this
    // name in the same process would leave the log empty. The set already playing is unaffected,
    // as the Walk state below shows.
    AnimatorControllerLibrary::Clear();  // the failure is remembered for the process's lifetime
    animator->SetBool("Walking", true);
    world.RunFrames(20, kDt);
    EXPECT_FALSE(animator->SetController("no_such_set"));
    EXPECT_FALSE(animator->SetController("no_such_set"));
    EXPECT_EQ(animator->controllerName(), kWalker);
    EXPECT_EQ(animator->CurrentStateName(), "Walk");
    // Two failed requests, one line: the second is answered from the remembered failure.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
    // Shows how a short name becomes a path: "animators/" in front and ".json" behind. Only the
    // tail is checked, since the folder before it depends on the setup.
    EXPECT_NE(log.Lines()[0].text.find("animators/no_such_set.json: cannot be read"), std::string::npos);
}

TEST_F(AnimatorSwap, CloneOfATemplatePlaysItsOwnChildrenFromTheReflectedSetName) {
    world.MakeTemplate(walker);
    // The clone learns its set through this reflected field, so the field must exist under the
    // name "controller".
    const FieldInfo* field = Animator::StaticType().FindField("controller");
    ASSERT_NE(field, nullptr);
    GameObject* clone = world.Instantiate(*walker);
    Animator* cloned = clone->GetComponent<Animator>();
    EXPECT_EQ(cloned->controllerName(), kWalker);
    cloned->SetBool("Walking", true);
    world.RunFrames(20, kDt);
    EXPECT_EQ(cloned->CurrentStateName(), "Walk");
    // The path is resolved from the clone's own root, so this is the clone's leg and not the
    // template's.
    Transform* cloneLeg = clone->transform().Find("Body/LeftLeg");
    // Quat takes w first, so (1, 0, 0, 0) is the identity, the leg's rest pose.
    EXPECT_GT(math::Angle(cloneLeg->localRotation, Quat(1, 0, 0, 0)), 1) << "the clone's leg moves";
    EXPECT_EQ(leg->localRotation, Quat(1, 0, 0, 0)) << "the template's does not";
}

// A held pose is written from what was sampled before, and a still clip from its keys: the
// values must be those sampling gives, to the bit, and every frame must write them again.
TEST_F(AnimatorFixture, PosesThatHoldStillAreTheSampledOnesAndAreWrittenEveryFrame) {
    std::string error;
    // "hold" has equal keys, so its pose never changes; "swing" always moves; "drop" reaches its
    // last key at 0.3 s, before its length of 0.4, and does not loop. These cover the still,
    // blended and finished cases below.
    auto set = AnimatorControllerLoader::ParseText(R"({
      "entry": "Hold",
      "parameters": [{"name": "Go", "type": "trigger"}, {"name": "Back", "type": "trigger"}],
      "clips": {
        "hold": {"tracks": [
          {"path": "Body/LeftLeg", "property": "rotation", "keys": [[0, [0, 0, 5]], [1, [0, 0, 5]]]},
          {"path": "Body", "property": "position", "keys": [[0, [0, -0.0, 0.25]], [1, [0, -0.0, 0.25]]]}
        ]},
        "swing": {"length": 0.5, "tracks": [
          {"path": "Body/LeftLeg", "property": "rotation", "keys": [[0, [30, 0, 0]], [0.5, [-30, 0, 0]]]}
        ]},
        "drop": {"length": 0.4, "tracks": [
          {"path": "Body", "property": "position", "interpolation": "smooth", "keys": [[0, [0, 0, 0]], [0.3, [0, -0.5, 0.1]]]}
        ]}
      },
      "states": [{"name": "Hold", "clip": "hold"}, {"name": "Swing", "clip": "swing"},
                 {"name": "Drop", "clip": "drop", "loop": false}],
      "transitions": [
        {"from": "Hold", "to": "Swing", "conditions": [{"parameter": "Go"}], "duration": 0.1},
        {"from": "Swing", "to": "Hold", "conditions": [{"parameter": "Back"}], "duration": 0.1}
      ]
    })",
                                                   "poser", error);
    ASSERT_TRUE(set) << error;
    // Registers the set under a name so that SetController can find it without a file. The library
    // is reached through static calls, so the entry is not tied to this fixture.
    AnimatorControllerLibrary::Add("test_poser", set);
    ASSERT_TRUE(animator->SetController("test_poser"));
    const Quat held = math::FromEuler({0, 0, 5});
    // Compares bits, which is stricter than ==: it tells -0 from +0 and allows no rounding
    // difference.
    auto legHeld = [&] { return std::memcmp(&leg->localRotation, &held, sizeof held) == 0; };
    // Moves both animated transforms away, as other game code might. If the animator skipped
    // writing a pose because it had not changed, these values would stay.
    auto nudge = [&] {
        leg->localRotation = math::FromEuler({40, 0, 0});
        body->localPosition = Vec3(1, 1, 1);
    };

    world.RunFrames(3, kDt);
    EXPECT_TRUE(legHeld());
    // Between two keys of -0 sampling gives +0 (-0 + 0): the still clip gives the same.
    EXPECT_FALSE(std::signbit(body->localPosition.y));
    EXPECT_EQ(body->localPosition, Vec3(0, 0, 0.25f));
    nudge();
    world.RunFrames(1, kDt);
    EXPECT_TRUE(legHeld()) << "what moved the leg is undone on the next frame";
    EXPECT_EQ(body->localPosition, Vec3(0, 0, 0.25f));

    animator->SetEnabled(false);
    nudge();
    world.RunFrames(5, kDt);
    EXPECT_FALSE(legHeld()) << "a disabled animator writes nothing";
    animator->SetEnabled(true);
    world.RunFrames(1, kDt);
    EXPECT_TRUE(legHeld()) << "enabled again, it writes its pose again";

    // Out to the swing and back by cross-fades: the blend is not kept as the held pose.
    animator->SetTrigger("Go");
    // The fade takes 0.1 s, or 6 frames, so 15 frames end well inside the swing. That clip has no
    // turn about z, so the leg cannot match the held 5 degrees.
    world.RunFrames(15, kDt);
    ASSERT_EQ(animator->CurrentStateName(), "Swing");
    EXPECT_FALSE(legHeld());
    animator->SetTrigger("Back");
    // Three frames in, the fade back is still under way and the leg shows a mixture. If that were
    // stored as the held pose, the check after the fade would fail.
    world.RunFrames(3, kDt);
    ASSERT_TRUE(animator->IsInTransition());
    EXPECT_FALSE(legHeld());
    world.RunFrames(10, kDt);
    ASSERT_EQ(animator->CurrentStateName(), "Hold");
    EXPECT_TRUE(legHeld());

    // A one-shot past its end lands on its last key exactly, and stays put there.
    animator->Play("Drop");
    // 0.5 s is past both the last key and the clip's length, so the exact value of the last key is
    // expected with no tolerance.
    world.RunFrames(30, kDt);
    EXPECT_EQ(body->localPosition, Vec3(0, -0.5f, 0.1f));
    nudge();
    world.RunFrames(1, kDt);
    EXPECT_EQ(body->localPosition, Vec3(0, -0.5f, 0.1f));
    EXPECT_TRUE(log.Lines().empty());
}

TEST(AnimationTracks, SampleStaysOnTheKeysAtEveryTimeIncludingOnesThatAreNotNumbers) {
    AnimationTrack track;
    track.keys = {{0.0f, Vec3(1, 0, 0)}, {1.0f, Vec3(3, 0, 0)}};
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Times outside the keys give the nearest key, and 0.5 lies halfway between 1 and 3, giving 2.
    // NaN compares false with every number, so a plain range check can let it slip through; here
    // it must land on the first key.
    const std::pair<float, float> cases[] = {{-1.0f, 1.0f}, {0.5f, 2.0f}, {2.0f, 3.0f},
                                             {inf, 3.0f},   {-inf, 1.0f}, {nan, 1.0f}};
    for (const auto& [time, x] : cases) EXPECT_EQ(track.Sample(time).x, x) << "at " << time;
}

}  // namespace
