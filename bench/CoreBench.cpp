/*
 * Times world frames with many waiting coroutines, and the cloning of a template whose behaviours
 * refer to each other. The two routine benchmarks spread endless wait loops over 100 owners and
 * take one untimed step first, so the routines' first frame stays out of the figures. They differ
 * only in how many routines there are and how long each waits. The clone benchmark instead builds
 * one object tree and copies it again and again.
 */
#include <benchmark/benchmark.h>

#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/World.h"

using namespace ember;

namespace {

class BenchWaiter : public Behaviour {
    EMBER_COMPONENT(BenchWaiter)
  public:
    int resumed = 0;
    Routine WaitFor(double seconds) {
        // There is no exit, so a routine goes back to waiting after each resume and the number of
        // routines holds steady while frames are measured.
        for (;;) {
            co_await Wait(seconds);
            ++resumed;
        }
    }
};
EMBER_DEFINE_TYPE(BenchWaiter)
void BenchWaiter::Reflect(Reflector<BenchWaiter>&) {}

class BenchPart : public Behaviour {
    EMBER_COMPONENT(BenchPart)
  public:
    float speed = 1;
    Vec3 offset{0};
    Ref<GameObject> partner;
    std::string label = "part";
};
EMBER_DEFINE_TYPE(BenchPart)
void BenchPart::Reflect(Reflector<BenchPart>& r) {
    r.Field("speed", &BenchPart::speed)
        .Field("offset", &BenchPart::offset)
        .Field("partner", &BenchPart::partner)
        .Field("label", &BenchPart::label);
}

// 100,000 routines wait on timers far in the future: a frame must not look at them.
void BM_FrameWithIdleRoutines(benchmark::State& state) {
    World world;
    std::vector<BenchWaiter*> owners;
    for (int i = 0; i < 100; ++i) owners.push_back(world.CreateObject("o")->AddComponent<BenchWaiter>());
    // Each owner gets 1,000 routines, and a wait of 1e9 seconds is never reached in steps of 1/60
    // s.
    for (int i = 0; i < 100000; ++i) owners[i % 100]->StartRoutine(owners[i % 100]->WaitFor(1e9));
    world.Step(1.0 / 60);
    for (auto _ : state) world.Step(1.0 / 60);
    state.counters["routines"] = static_cast<double>(world.routines().Count());
}
BENCHMARK(BM_FrameWithIdleRoutines)->Unit(benchmark::kMillisecond);

// 10,000 routines all due in the same frame, every frame.
void BM_ResumeDueRoutines(benchmark::State& state) {
    World world;
    std::vector<BenchWaiter*> owners;
    for (int i = 0; i < 100; ++i) owners.push_back(world.CreateObject("o")->AddComponent<BenchWaiter>());
    for (int i = 0; i < 10000; ++i) owners[i % 100]->StartRoutine(owners[i % 100]->WaitFor(0));
    world.Step(1.0 / 60);
    for (auto _ : state) world.Step(1.0 / 60);
    state.counters["resumedPerFrame"] = 10000;
}
BENCHMARK(BM_ResumeDueRoutines)->Unit(benchmark::kMillisecond);

// Clone a template of 100 objects with a behaviour each, references into the template remapped.
void BM_CloneTemplate(benchmark::State& state) {
    World world;
    GameObject* root = world.CreateObject("root");
    std::vector<GameObject*> nodes{root};
    for (int i = 1; i < 100; ++i) {
        // Three children per node: n1 to n3 hang under the root, n4 to n6 under n1, and n99 under
        // n32.
        GameObject* o = world.CreateObject("n" + std::to_string(i), &nodes[(i - 1) / 3]->transform());
        nodes.push_back(o);
    }
    for (std::size_t i = 0; i < nodes.size(); ++i)
        nodes[i]->AddComponent<BenchPart>()->partner = nodes[(i + 7) % nodes.size()];
    // Comes after the tree and its partners are complete. Partners wrap round, node 93 pointing at
    // the root, so each reference stays inside the template.
    world.MakeTemplate(root);
    std::vector<GameObject*> clones;
    for (auto _ : state) {
        clones.push_back(world.Instantiate(*root));
        // Clones are destroyed 64 at a time with the clock stopped, which bounds the world's size
        // and spreads the cost of pausing over many clones.
        if (clones.size() == 64) {
            state.PauseTiming();
            for (GameObject* c : clones) world.DestroyImmediate(c);
            clones.clear();
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_CloneTemplate)->Unit(benchmark::kMicrosecond);

}  // namespace
