// Budget: 500 animators advancing in under 1 ms per frame.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/anim/AnimationSystem.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorControllerLibrary.h"
#include "platform/anim/AnimatorControllerLoader.h"
#include "platform/log/Log.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/World.h"

namespace {

using namespace ember;

// A character set like the hunter's: idle and walk loops over five limbs and the body, a
// cross-fade on the walk speed, and two footfall events per walk cycle.
const char* kCharacterSet = R"({
  "parameters": [{"name": "speed", "type": "float"}, {"name": "GoIdle", "type": "trigger"}],
  "clips": {
    "idle": {"length": 2, "tracks": [
      {"path": "Body", "property": "position", "keys": [[0, [0, 0, 0]], [1, [0, 0.03, 0]], [2, [0, 0, 0]]]},
      {"path": "Body/Head", "property": "rotation", "keys": [[0, [0, -5, 0]], [1, [0, 5, 0]], [2, [0, -5, 0]]]},
      {"path": "Body/LeftArm", "property": "rotation", "keys": [[0, [0, 0, 5]], [1, [0, 0, 8]], [2, [0, 0, 5]]]},
      {"path": "Body/RightArm", "property": "rotation", "keys": [[0, [0, 0, -5]], [1, [0, 0, -8]], [2, [0, 0, -5]]]}
    ]},
    "walk": {"length": 0.8, "tracks": [
      {"path": "Body", "property": "position", "keys": [[0, [0, 0, 0]], [0.2, [0, 0.05, 0]], [0.4, [0, 0, 0]], [0.6, [0, 0.05, 0]], [0.8, [0, 0, 0]]]},
      {"path": "Body/LeftLeg", "property": "rotation", "keys": [[0, [30, 0, 0]], [0.4, [-30, 0, 0]], [0.8, [30, 0, 0]]]},
      {"path": "Body/RightLeg", "property": "rotation", "keys": [[0, [-30, 0, 0]], [0.4, [30, 0, 0]], [0.8, [-30, 0, 0]]]},
      {"path": "Body/LeftArm", "property": "rotation", "keys": [[0, [-25, 0, 5]], [0.4, [25, 0, 5]], [0.8, [-25, 0, 5]]]},
      {"path": "Body/RightArm", "property": "rotation", "keys": [[0, [25, 0, -5]], [0.4, [-25, 0, -5]], [0.8, [25, 0, -5]]]},
      {"path": "Body/Head", "property": "rotation", "interpolation": "smooth", "keys": [[0, [2, 0, 0]], [0.4, [-2, 0, 0]], [0.8, [2, 0, 0]]]}
    ], "events": [{"time": 0.1, "method": "Footstep", "arg": 0}, {"time": 0.5, "method": "Footstep", "arg": 1}]}
  },
  "states": [{"name": "Idle", "clip": "idle"}, {"name": "Walk", "clip": "walk"}],
  "transitions": [
    {"from": "Idle", "to": "Walk", "conditions": [{"parameter": "speed", "mode": "greater", "threshold": 0.1}], "duration": 0.15},
    {"from": "Walk", "to": "Idle", "conditions": [{"parameter": "speed", "mode": "less", "threshold": 0.1}], "duration": 0.15},
    {"from": "*", "to": "Idle", "conditions": [{"parameter": "GoIdle"}]}
  ]
})";

// Counts the walk clip's two events per cycle. The `arg` that tells the events apart (0 or 1) is
// ignored, so both add to the one total.
class BenchFootsteps : public Behaviour {
    EMBER_COMPONENT(BenchFootsteps)
  public:
    int steps = 0;
    void Footstep(int) { ++steps; }
};
EMBER_DEFINE_TYPE(BenchFootsteps)
void BenchFootsteps::Reflect(Reflector<BenchFootsteps>& r) {
    // The string has to equal the "method" given in the clip's events, which name their target
    // only by text.
    r.Method("Footstep", &BenchFootsteps::Footstep);
}

// The characters are built before the timed loop, so a measured frame is just the speed changes
// due in it and one Animate call.
void BM_AnimateCharacters(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    std::string error;
    // Malformed JSON text throws from nlohmann's parse before the loader sees it. `error` carries
    // what the loader itself rejects, and the run is then skipped with that text.
    auto set = AnimatorControllerLoader::Parse(nlohmann::json::parse(kCharacterSet), "bench", error);
    if (!set) {
        state.SkipWithError(error.c_str());
        return;
    }
    // Has to come before the characters are made, since each Animator asks for the set by this
    // name.
    AnimatorControllerLibrary::Add("bench_character", set);
    // Declared before the world and so destroyed after it, which keeps the capture in place
    // through the world's teardown as well.
    LogCapture quiet;
    World world;
    std::vector<Animator*> animators;
    std::vector<BenchFootsteps*> feet;
    for (int i = 0; i < count; ++i) {
        GameObject* o = world.CreateObject("Character" + std::to_string(i));
        // Names and nesting mirror the track paths of the clips: "Body/LeftArm" is the limb
        // LeftArm under Body under the character. A renamed object would no longer match its
        // track.
        Transform* body = &world.CreateObject("Body", &o->transform())->transform();
        for (const char* limb : {"Head", "LeftArm", "RightArm", "LeftLeg", "RightLeg"})
            world.CreateObject(limb, body);
        feet.push_back(o->AddComponent<BenchFootsteps>());
        auto* a = o->AddComponent<Animator>();
        a->SetController("bench_character");
        animators.push_back(a);
    }
    AnimationSystem& system = world.System<AnimationSystem>();
    // A fixed step, so 60 loop passes make one second of animation however fast the machine runs
    // them.
    const float dt = 1.0f / 60.0f;
    int frame = 0;
    // With 500 animators, frame 0 flips numbers 0, 60, ... 480, nine in all, and frame 20 flips
    // 20, 80, ... 440, eight. Over 60 frames each is flipped once. Speeds of 0 and 1 lie on either
    // side of the 0.1 threshold, and a fade of 0.15 s lasts about 9 frames.
    for (auto _ : state) {
        // Every character starts or stops walking once a second, staggered, so cross-fades
        // are always running somewhere.
        for (int i = frame % 60; i < count; i += 60)
            animators[i]->SetFloat("speed", animators[i]->GetFloat("speed") > 0 ? 0.0f : 1.0f);
        system.Animate(dt);
        ++frame;
    }
    // Summed after the loop, so the counting is not timed. `fading` is a snapshot after the last
    // frame, not an average.
    int steps = 0, fading = 0;
    for (auto* f : feet) steps += f->steps;
    for (auto* a : animators) fading += a->IsInTransition() ? 1 : 0;
    state.counters["animators"] = count;
    // The cast keeps fractions of an event, and the test avoids dividing by zero when no frame
    // ran.
    state.counters["events/frame"] = frame > 0 ? double(steps) / frame : 0;
    state.counters["fading"] = fading;
    state.SetLabel("budget: 500 animators < 1 ms per frame");
}
BENCHMARK(BM_AnimateCharacters)->Arg(500)->Unit(benchmark::kMicrosecond);

}  // namespace
