/*
 * Checks in which frame the coroutine routines of a behaviour resume, what ends them, and that a
 * world's state hash takes them into account. Runner supplies small routines that append to its
 * frames list as they go; a test starts one, steps the world and compares the list with the
 * expected frame numbers. The fixture's Frames advances 1/60 second a frame, so at normal time
 * scale a wait of s seconds is due after s * 60 frames. The last tests build worlds of their own
 * to look at teardown and hashing.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/scene/SceneTestTypes.h"
#include "platform/tween/TweenService.h"

using namespace ember;
using namespace ember::test;

namespace {

// Entries in frames carry a mark where one step must be told from another: negative for the end of
// a frame, 100 or 200 added for child and parent, and plain step numbers in the routines about
// destroying and stopping.
class Runner : public Behaviour {
    EMBER_COMPONENT(Runner)
  public:
    std::vector<int> frames;  // frame counts at which the routine went past a wait
    bool flag = false;

    // The entry before the wait shows that the body runs up to its first co_await inside
    // StartRoutine; the second one gives the frame of the resumption.
    Routine Timed(double seconds) {
        frames.push_back(Time::frameCount());
        co_await Wait(seconds);
        frames.push_back(Time::frameCount());
    }
    Routine Realtime(double seconds) {
        co_await WaitRealtime(seconds);
        frames.push_back(Time::frameCount());
    }
    Routine Watcher() {
        for (;;) {
            // The lambda reads flag through this at each check, so a test can turn it after the
            // routine has begun. While flag stays on, the loop gets through once per frame,
            // because a new wait is first checked in the next frame.
            co_await WaitUntil([this] { return flag; });
            frames.push_back(Time::frameCount());
        }
    }
    Routine WhileWatcher() {
        co_await WaitWhile([this] { return !flag; });
        frames.push_back(Time::frameCount());
    }
    Routine Frames() {
        for (int i = 0; i < 3; ++i) {
            co_await NextFrame();
            frames.push_back(Time::frameCount());
        }
    }
    Routine EndOfFrameOnce() {
        co_await EndOfFrame();
        frames.push_back(-Time::frameCount());
    }
    Routine Fixed() {
        for (;;) {
            co_await FixedStep();
            frames.push_back(Time::frameCount());
        }
    }
    Routine Child() {
        co_await Wait(0.1);
        frames.push_back(100 + Time::frameCount());
    }
    Routine Parent() {
        // StartRoutine runs the child up to its own wait at once; awaiting the handle then holds
        // the parent until the child has ended.
        co_await StartRoutine(Child());
        frames.push_back(200 + Time::frameCount());
    }
    Routine DestroySelf() {
        co_await NextFrame();
        // Ends this routine too, but not in the middle of a step: the code runs on to the next
        // co_await and is not resumed from there.
        Destroy(&gameObject());
        frames.push_back(1);  // goes on to its next wait
        co_await NextFrame();
        frames.push_back(2);  // never
    }
    // Filled by the test from what StartRoutine returns. The routines that read them wait a frame
    // first, so the handles are in place before they are used.
    RoutineHandle self, parent;
    Routine SelfStopper() {
        co_await NextFrame();
        frames.push_back(1);
        StopRoutine(self);
        co_await NextFrame();
        frames.push_back(2);  // never
    }
    Routine ChildStoppingParent() {
        co_await NextFrame();
        // Stops the routine that is waiting for this one. Stopping a parent does not take its
        // child along, so 4 still follows.
        gameObject().world().routines().Stop(parent);
        frames.push_back(3);
        co_await NextFrame();
        frames.push_back(4);  // the child goes on
    }
    Routine ParentOfStopper() {
        co_await StartRoutine(ChildStoppingParent());
        frames.push_back(5);  // never
    }
};
EMBER_DEFINE_TYPE(Runner)
void Runner::Reflect(Reflector<Runner>&) {}

// Members are built in the order they are declared, and the initialiser of runner uses world, so
// world must stay first.
struct RoutineTest : ::testing::Test {
    World world;
    Runner* runner = world.CreateObject("runner")->AddComponent<Runner>();
    void Frames(int n) { world.RunFrames(n, 1.0 / 60); }
};

TEST_F(RoutineTest, FirstStepRunsAtOnce) {
    runner->StartRoutine(runner->Timed(1));
    EXPECT_EQ(runner->frames, (std::vector<int>{0}));
}

TEST_F(RoutineTest, WaitsResumeInTheRightFrame) {
    struct Case {
        const char* name;
        Routine (*make)(Runner&);
        int frames;
        std::vector<int> expected;
    };
    Case cases[] = {
        {"three next-frames", [](Runner& r) { return r.Frames(); }, 5, {1, 2, 3}},
        {"end of frame", [](Runner& r) { return r.EndOfFrameOnce(); }, 2, {-1}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        runner->frames.clear();
        // Keeps a routine left waiting by an earlier case from writing into this one's list.
        runner->StopAllRoutines();
        int start = Time::frameCount();
        runner->StartRoutine(c.make(*runner));
        Frames(c.frames);
        std::vector<int> rel;
        // The frame count runs on between cases, so entries are made relative to the start. The
        // second case starts at frame 5 and pushes -6, which becomes -6 + 5 = -1.
        for (int f : runner->frames) rel.push_back(f < 0 ? f + start : f - start);
        EXPECT_EQ(rel, c.expected);
    }
}

TEST_F(RoutineTest, TimedWaitResumesInFirstFrameWhoseClockReachedIt) {
    runner->StartRoutine(runner->Timed(1.0));
    // 59 frames make 59/60 second, just short of the wait; the 60th reaches it.
    Frames(59);
    EXPECT_EQ(runner->frames.size(), 1u);
    Frames(1);
    EXPECT_EQ(runner->frames, (std::vector<int>{0, 60}));
}

TEST_F(RoutineTest, ZeroWaitStillWaitsOneFrame) {
    runner->StartRoutine(runner->Timed(0));
    EXPECT_EQ(runner->frames.size(), 1u);
    Frames(1);
    EXPECT_EQ(runner->frames, (std::vector<int>{0, 1}));
}

// A wait computed as 0/0 must not stall every other timed routine behind it.
TEST_F(RoutineTest, NotANumberWaitEndsNextFrameAndBlocksNoOtherWait) {
    Runner* other = world.CreateObject("other")->AddComponent<Runner>();
    runner->StartRoutine(runner->Timed(std::nan("")));
    // Started after the NaN wait, yet due on time: 0.1 seconds are 6 frames. NaN compares false
    // with every number, so a plain test of clock against deadline would never end the first wait.
    other->StartRoutine(other->Timed(0.1));
    Frames(10);
    EXPECT_EQ(runner->frames, (std::vector<int>{0, 1}));
    EXPECT_EQ(other->frames, (std::vector<int>{0, 6}));
}

TEST_F(RoutineTest, RealtimeWaitIgnoresTimeScale) {
    // The scaled clock now stands still, so the wait has to end by the unscaled one: 30 frames of
    // 1/60 are 0.5 seconds.
    Time::SetTimeScale(0);
    runner->StartRoutine(runner->Realtime(0.5));
    Frames(30);
    EXPECT_EQ(runner->frames, (std::vector<int>{30}));
}

TEST_F(RoutineTest, WaitUntilAlreadyTrueFiresNextFrameAndOncePerFrame) {
    runner->flag = true;
    runner->StartRoutine(runner->Watcher());
    EXPECT_TRUE(runner->frames.empty());
    Frames(3);
    EXPECT_EQ(runner->frames, (std::vector<int>{1, 2, 3}));
}

TEST_F(RoutineTest, WaitWhileEndsWhenConditionTurns) {
    runner->StartRoutine(runner->WhileWatcher());
    Frames(3);
    // Turned after frame 3, so the wait ends in frame 4; the routine has no loop, and frame 5 adds
    // nothing.
    runner->flag = true;
    Frames(2);
    EXPECT_EQ(runner->frames, (std::vector<int>{4}));
}

TEST_F(RoutineTest, FixedStepWaitsRunInEachFixedStep) {
    runner->StartRoutine(runner->Fixed());
    world.Step(0.05);  // two and a half fixed steps of 0.02
    // Both entries read 1 because the two fixed steps belong to one frame; the 0.01 left over is
    // too short for a third.
    EXPECT_EQ(runner->frames, (std::vector<int>{1, 1}));
}

TEST_F(RoutineTest, ParentWaitsForChild) {
    runner->StartRoutine(runner->Parent());
    Frames(10);
    ASSERT_EQ(runner->frames.size(), 2u);
    // The child starts in frame 0 and is due in frame 6, giving 100 + 6. The parent goes on one
    // frame later, giving 200 + 7.
    EXPECT_EQ(runner->frames[0], 106);
    EXPECT_EQ(runner->frames[1], 207);
}

TEST_F(RoutineTest, EndsWithDeactivationOrDestructionButNotWithDisable) {
    RoutineHandle h = runner->StartRoutine(runner->Watcher());
    runner->SetEnabled(false);
    EXPECT_TRUE(world.routines().IsRunning(h));
    // Takes effect at once: the handle is checked with no frame run in between. The object is made
    // active again so that a second routine can be used to test destruction.
    runner->gameObject().SetActive(false);
    EXPECT_FALSE(world.routines().IsRunning(h));
    runner->gameObject().SetActive(true);
    h = runner->StartRoutine(runner->Watcher());
    Destroy(&runner->gameObject());
    EXPECT_FALSE(world.routines().IsRunning(h));
    EXPECT_EQ(world.routines().Count(), 0u);
}

TEST_F(RoutineTest, DestroyingOwnObjectFromInsideTheRoutineIsSafe) {
    runner->StartRoutine(runner->DestroySelf());
    // The owner is destroyed in frame 1; the two further frames give the world a chance to resume
    // a routine whose object is gone.
    Frames(3);
    EXPECT_EQ(world.routines().Count(), 0u);
}

TEST_F(RoutineTest, StopThroughHandle) {
    RoutineHandle h = runner->StartRoutine(runner->Timed(0.1));
    // Comes before frame 6, when the wait would end, so just the entry made at the start remains.
    // The call also empties the handle passed to it.
    runner->StopRoutine(h);
    Frames(20);
    EXPECT_EQ(runner->frames.size(), 1u);
    EXPECT_TRUE(h.IsNone());
}

TEST_F(RoutineTest, RoutinesStoppingThemselvesOrTheirParentEndCleanly) {
    runner->self = runner->StartRoutine(runner->SelfStopper());
    runner->parent = runner->StartRoutine(runner->ParentOfStopper());
    Frames(5);
    // Frame 1 runs SelfStopper (1) and then the child (3); frame 2 runs the child again (4). A 2
    // or a 5 would mean that a stopped routine went on.
    EXPECT_EQ(runner->frames, (std::vector<int>{1, 3, 4}));
    EXPECT_EQ(world.routines().Count(), 0u);
}

// Two requests in one frame load the last one once; kept objects keep their routines, the rest end.
TEST_F(RoutineTest, SceneLoadKeepsDontDestroyOnLoadRoutinesAndLoadsOnce) {
    std::vector<int> loads;
    world.SetSceneCount(2);
    world.SetSceneLoader([&loads](World& w, int index) {
        loads.push_back(index);
        w.CreateObject("scene" + std::to_string(index));
        return true;
    });
    Runner* gone = world.CreateObject("gone")->AddComponent<Runner>();
    RoutineHandle kept = runner->StartRoutine(runner->Watcher());
    RoutineHandle lost = gone->StartRoutine(gone->Watcher());
    DontDestroyOnLoad(&runner->gameObject());
    world.LoadScene(0);
    world.LoadScene(1);
    // LoadScene has only noted the requests; the loader is called during this frame, with the
    // later index.
    Frames(1);
    EXPECT_EQ(loads, (std::vector<int>{1}));
    EXPECT_EQ(world.activeSceneIndex(), 1);
    EXPECT_TRUE(world.routines().IsRunning(kept));
    EXPECT_FALSE(world.routines().IsRunning(lost));
    EXPECT_EQ(world.Find("gone"), nullptr);
    runner->flag = true;
    // The kept routine must still resume after the load, not merely count as running: two frames,
    // two entries.
    Frames(2);
    EXPECT_EQ(runner->frames.size(), 2u);
}

TEST(WorldTeardown, AWorldDestroyedWithLiveRoutinesAndTweensFreesEverything) {
    {
        World world;
        for (int i = 0; i < 3; ++i) {
            GameObject* o = world.CreateObject("o" + std::to_string(i));
            auto* r = o->AddComponent<Runner>();
            r->StartRoutine(r->Watcher());
            r->StartRoutine(r->Parent());
            world.tweens().Move(o, Vec3(1, 2, 3), 5).OnComplete([] {
                ADD_FAILURE() << "completion after teardown";
            });
        }
        // Two frames are too few to finish the children's 0.1 second waits or the 5 second tweens,
        // so the world is destroyed with all of them under way.
        world.RunFrames(2);
        EXPECT_EQ(world.routines().Count(), 9u);  // watcher, parent and its child each
    }
    World next;  // the first one let go of being current
    EXPECT_EQ(&World::Current(), &next);
}

TEST(WorldHash, TwoRunsWithOneSeedMatch) {
    auto run = [](std::uint64_t seed) {
        World world(seed);
        for (int i = 0; i < 20; ++i) {
            GameObject* o = world.CreateObject("o" + std::to_string(i));
            // Random has to follow the seed given to World, or two runs with seed 7 would place
            // their objects differently.
            o->transform().localPosition = Random::InsideUnitSphere() * 10.0f;
        }
        world.RunFrames(30);
        return world.StateHash();
    };
    EXPECT_EQ(run(7), run(7));
    EXPECT_NE(run(7), run(8));
}

// Two worlds whose objects sit in the same places still differ while one of them has a tween
// under way or a routine waiting: a replay that lost either would go on differently.
TEST(WorldHash, RunningTweensAndWaitingRoutinesCount) {
    enum class Extra { None, Tween, SlowTween, Routine, LaterRoutine };
    auto run = [](Extra extra) {
        World world(1);
        GameObject* o = world.CreateObject("o");
        auto* runner = o->AddComponent<Runner>();
        // The object already stands at 0, so the move changes no position and the hash has to
        // differ through the tween itself.
        if (extra == Extra::Tween) world.tweens().Move(o, Vec3(0), 5);
        if (extra == Extra::SlowTween) world.tweens().Move(o, Vec3(0), 6);
        if (extra == Extra::Routine) runner->StartRoutine(runner->Timed(5));
        if (extra == Extra::LaterRoutine) runner->StartRoutine(runner->Timed(6));
        world.RunFrames(3);
        EXPECT_EQ(o->transform().localPosition, Vec3(0));
        return world.StateHash();
    };
    const std::uint64_t plain = run(Extra::None);
    EXPECT_EQ(plain, run(Extra::None));
    EXPECT_NE(plain, run(Extra::Tween));
    // Both worlds have exactly one tween, so the hash must take in more than their number; the 5
    // and 6 second routines below ask the same of waits.
    EXPECT_NE(run(Extra::Tween), run(Extra::SlowTween));
    EXPECT_NE(plain, run(Extra::Routine));
    EXPECT_NE(run(Extra::Routine), run(Extra::LaterRoutine));
}

}  // namespace
