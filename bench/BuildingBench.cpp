// Building budgets: rebuilding the navigation tiles under the largest bridge of the game scene
// when it appears (budget 20 ms).
#include <benchmark/benchmark.h>

#include "BenchWorld.h"

#include <memory>
#include <string>

#include "app/TypeCatalog.h"
#include "platform/nav/NavigationSystem.h"
#include "platform/scene/World.h"
#include "platform/sceneio/SceneLoader.h"
#include "platform/sceneio/Settings.h"
#include "platform/storage/PersistentStore.h"

using namespace ember;

namespace {

// The bridge deck switched on (a finished bridge) and off again; each switch rebuilds the tiles
// under the deck. Every bridge of the scene has the same 16 m deck; the west one is the dearest.
void BM_RebuildTilesUnderLargestBridge(benchmark::State& state) {
    BenchWorld scene(state);
    if (!scene) return;
    World& world = *scene;
    NavigationSystem& nav = world.System<NavigationSystem>();
    Transform* bridges = world.Find("World/Bridges/Bridge_West")->transform().Find("Built");
    GameObject& deck = bridges->gameObject();
    bool on = false;
    std::size_t tiles = 0;
    for (auto _ : state) {
        on = !on;
        deck.SetActive(on);
        nav.SyncGeometry();
        tiles = nav.mesh().lastRebuiltTiles().size();
    }
    state.counters["tiles"] = static_cast<double>(tiles);
    state.counters["budget_ms"] = 20;
}
BENCHMARK(BM_RebuildTilesUnderLargestBridge)->Unit(benchmark::kMillisecond);

}  // namespace
