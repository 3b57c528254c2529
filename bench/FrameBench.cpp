// Budgets of the frame loop itself, per headless frame (Release):
//   2,000 trigger volumes with 500 falling bodies, loaded from a scene file   < 0.2 ms
//   10,000 objects each hopping on a looping tween, a log line per hop        < 0.3 ms
//   20,000 idle objects with a mesh each                                      < 0.02 ms
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <iostream>
#include <string>

#include "platform/log/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RegisterPhysicsTypes.h"
#include "platform/physics/Rigidbody.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/World.h"
#include "platform/sceneio/SceneLoader.h"
#include "platform/tween/TweenService.h"

using namespace ember;

namespace ember::bench {

// A crate dropped through the trigger field: counts what it hears, and once it has fallen
// below the field it is lifted back to the top, so the field always has bodies falling through.
class BenchFaller : public Behaviour {
    EMBER_COMPONENT(BenchFaller)
  public:
    static inline std::size_t calls = 0;
    float top = 6;
    void FixedUpdate() override {
        if (transform().position().y > -1) return;
        Vec3 p = transform().position();
        transform().SetPosition({p.x, top, p.z});
        if (auto* body = gameObject().GetComponent<Rigidbody>()) body->SetVelocity({0, 0, 0});
    }
    void OnTriggerEnter(Collider&) override { ++calls; }
    void OnTriggerStay(Collider&) override { ++calls; }
    void OnTriggerExit(Collider&) override { ++calls; }
};
EMBER_DEFINE_TYPE(BenchFaller)
void BenchFaller::Reflect(Reflector<BenchFaller>& r) {
    r.Field("top", &BenchFaller::top);
}

// Hops on the spot for ever, one jump after another, and says so each time it lands.
class BenchHopper : public Behaviour {
    EMBER_COMPONENT(BenchHopper)
  public:
    float hopSeconds = 0.5f;
    void Start() override { Hop(); }
    void Hop() {
        World::Current()
            .tweens()
            .LocalJump(&gameObject(), transform().localPosition, 0.5f, 1, hopSeconds)
            .OnComplete([this] {
                Log::Info(gameObject().name + " landed");
                Hop();
            });
    }
};
EMBER_DEFINE_TYPE(BenchHopper)
void BenchHopper::Reflect(Reflector<BenchHopper>& r) {
    r.Field("hopSeconds", &BenchHopper::hopSeconds);
}

}  // namespace ember::bench

namespace {

constexpr double kFrame = 1.0 / 60.0;

// The console goes to /dev/null while a benchmark runs: the lines are still written, the
// report stays readable.
class ConsoleToNull {
  public:
    ConsoleToNull() {
        std::cout.flush();
        std::fflush(stdout);
        saved_ = dup(STDOUT_FILENO);
        int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        close(null);
    }
    ~ConsoleToNull() {
        Log::Flush();
        std::fflush(stdout);
        dup2(saved_, STDOUT_FILENO);
        close(saved_);
    }

  private:
    int saved_ = -1;
};

std::string Vec(float x, float y, float z) {
    return "[" + std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(z) + "]";
}

// 2,000 trigger volumes on a grid (boxes and spheres) and 500 crates with dynamic bodies
// dropping through them, as the scene file a level would be.
std::string TriggerFieldScene(int volumes, int fallers) {
    const int side = int(std::ceil(std::sqrt(float(volumes))));
    const float spacing = 2.5f;
    std::string s = "{\"objects\": [\n";
    for (int i = 0; i < volumes; ++i) {
        float x = float(i % side - side / 2) * spacing, z = float(i / side - side / 2) * spacing;
        std::string collider =
            (i % 3 == 0) ? "{\"type\": \"SphereCollider\", \"radius\": 0.8, \"isTrigger\": true}"
                         : "{\"type\": \"BoxCollider\", \"size\": [1.5, 1, 1.5], \"isTrigger\": true}";
        s += "{\"name\": \"Volume" + std::to_string(i) + "\", \"position\": " + Vec(x, 0.5f, z) +
             ", \"components\": [" + collider + "]},\n";
    }
    for (int i = 0; i < fallers; ++i) {
        float x = std::fmod(float(i) * 7.31f, float(side) * spacing) - float(side) * spacing / 2;
        float z = std::fmod(float(i) * 3.17f, float(side) * spacing) - float(side) * spacing / 2;
        float y = -1 + std::fmod(float(i) * 0.37f, 7.0f);  // staggered, so crates land all the time
        s += "{\"name\": \"Crate" + std::to_string(i) + "\", \"position\": " + Vec(x, y, z) +
             ", \"components\": [{\"type\": \"Rigidbody\"}, {\"type\": \"BoxCollider\", \"size\": "
             "[0.6, 0.6, 0.6]}, {\"type\": \"BenchFaller\"}]}";
        s += i + 1 < fallers ? ",\n" : "\n";
    }
    return s + "]}\n";
}

void BM_FrameTriggerFieldFromSceneFile(benchmark::State& state) {
    RegisterPhysicsTypes();
    bench::BenchFaller::StaticType();
    World world;
    std::string error;
    if (!SceneLoader::LoadSceneText(world, TriggerFieldScene(int(state.range(0)), int(state.range(1))),
                                    "trigger-field.json", error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    world.RunFrames(120, kFrame);  // every crate has fallen through at least once
    bench::BenchFaller::calls = 0;
    for (auto _ : state) world.Step(kFrame);
    state.counters["calls/frame"] = double(bench::BenchFaller::calls) / double(state.iterations());
    state.SetLabel("budget: 2,000 volumes + 500 falling bodies < 200 us per frame");
}
BENCHMARK(BM_FrameTriggerFieldFromSceneFile)->Args({2000, 500})->Unit(benchmark::kMicrosecond);

void BM_FrameHoppingObjects(benchmark::State& state) {
    World world;
    for (int i = 0; i < state.range(0); ++i) {
        GameObject* o = world.CreateObject("Hopper" + std::to_string(i));
        o->transform().localPosition = {float(i % 100), 0, float(i / 100)};
        o->AddComponent<bench::BenchHopper>()->hopSeconds = 0.4f + 0.02f * float(i % 11);
    }
    ConsoleToNull console;
    world.RunFrames(60, kFrame);
    std::size_t lines = 0;
    int sink = Log::AddSink([&lines](const LogLine&) { ++lines; });
    for (auto _ : state) world.Step(kFrame);
    Log::RemoveSink(sink);
    state.counters["lines/frame"] = double(lines) / double(state.iterations());
    state.counters["tweens"] = double(world.tweens().Count());
    state.SetLabel("budget: 10,000 hopping objects < 300 us per frame");
}
BENCHMARK(BM_FrameHoppingObjects)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_FrameIdleMeshes(benchmark::State& state) {
    World world;
    for (int i = 0; i < state.range(0); ++i) {
        GameObject* o = world.CreateObject("Rock");
        o->transform().localPosition = {float(i % 200), 0, float(i / 200)};
        o->AddComponent<MeshRenderer>();
    }
    world.RunFrames(2, kFrame);
    for (auto _ : state) world.Step(kFrame);
    state.SetLabel("budget: 20,000 idle meshes < 20 us per frame");
}
BENCHMARK(BM_FrameIdleMeshes)->Arg(20000)->Unit(benchmark::kMicrosecond);

}  // namespace
