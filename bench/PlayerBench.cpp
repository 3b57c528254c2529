#include <benchmark/benchmark.h>

#include "BenchWorld.h"

#include <memory>

#include "app/TypeCatalog.h"
#include "platform/log/Log.h"
#include "platform/scene/World.h"
#include "platform/sceneio/SceneLoader.h"
#include "platform/sceneio/Settings.h"
#include "platform/storage/PersistentStore.h"
#include "platform/ui/UiSystem.h"

using namespace ember;

namespace {

// A frame of the game scene with the stick held up and to the right: the hunter walks, turns,
// tests the ground ahead and under its feet, plays its run, and the camera follows it. The
// walk is turned round every few seconds so the hunter stays on the island.
void BM_HunterWalkingFrame(benchmark::State& state) {
    BenchWorld world(state);
    if (!world) return;
    UiSystem& ui = world->System<UiSystem>();
    int frame = 0;
    for (auto _ : state) {
        float way = (frame++ / 180) % 2 ? -1.0f : 1.0f;
        ui.SetKeyboardAxes(0.6f * way, 0.8f * way);
        world->Step(1.0 / 60.0);
    }
}
BENCHMARK(BM_HunterWalkingFrame);

}  // namespace
