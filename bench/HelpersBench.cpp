// Helper budget: three hired helpers following the hunter over the game scene and shooting
// with it, at most 0.1 ms a frame headless. The same frames without helpers are measured
// beside it; the helpers' cost is the difference. Both run the same half minute of play (1,800
// frames) rather than as many frames as the clock allows: meat nobody picks up piles where the
// animals fall, so a run that went on longer (an idle machine) would measure a different world.
#include <benchmark/benchmark.h>

#include "BenchWorld.h"
#include "EastIslandHunt.h"

#include <memory>
#include <string>

#include "app/TypeCatalog.h"
#include "platform/scene/World.h"
#include "platform/sceneio/SceneLoader.h"
#include "platform/sceneio/Settings.h"
#include "platform/storage/PersistentStore.h"

using namespace ember;

namespace {

void HuntFrames(benchmark::State& state, int helpers) {
    // The camp and the east bridge stand; `helpers` helpers are hired.
    BenchWorld scene(state, DataPath("scenes/game.json"), [helpers](PersistentStore& store) {
        StoreEastBridgeBuilt(store);
        store.SetInt("HunterupgradeIndex", helpers - 1);
    });
    if (!scene) return;
    World& world = *scene;
    HuntOnTheEastIsland(state, world);
    state.counters["helpers"] = helpers;
}

void BM_GameFrameWithoutHelpers(benchmark::State& state) {
    HuntFrames(state, 0);
}
void BM_GameFrameWithThreeHelpers(benchmark::State& state) {
    HuntFrames(state, 3);
    state.counters["budget_ms_over_baseline"] = 0.1;
}
BENCHMARK(BM_GameFrameWithoutHelpers)->Iterations(1800)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GameFrameWithThreeHelpers)->Iterations(1800)->Unit(benchmark::kMicrosecond);

}  // namespace
