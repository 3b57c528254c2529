// Budget of the stress scene (data/scenes/stress.json), per headless frame (Release): 2,000
// wandering hogs on five islands, 200 helper hunters following the hunter and shooting with it,
// 10,000 meat pieces on stacks and the camp's queue, at most 4 ms a frame and 150 MB resident;
// the cost should grow in step with the herds (500 / 1,000 / 2,000 hogs, the larger herds thinned
// out after loading).
#include <benchmark/benchmark.h>

#include "BenchWorld.h"
#include "EastIslandHunt.h"

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/scene/World.h"

using namespace ember;

namespace {

double ResidentMegabytes() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Keeps `perHerd` hogs of each herd and destroys the rest.
int ThinHerds(World& world, int perHerd) {
    int kept = 0;
    GameObject* herds = world.Find("World/Herds");
    if (!herds) return 0;
    for (GameObject* herd : herds->transform().Children()) {
        std::vector<GameObject*> hogs = herd->transform().Children();
        for (std::size_t i = 0; i < hogs.size(); ++i) {
            if (static_cast<int>(i) < perHerd)
                ++kept;
            else
                world.DestroyImmediate(hogs[i]);
        }
    }
    return kept;
}

// The hunter walks a circle through the east herd (the east bridge stands), and the helpers set
// out after it from the home island's south-west, crowding onto the bridge by the end of the
// run; every half second each helper is asked to shoot, as the hunter's shooting event does.
void BM_StressSceneFrame(benchmark::State& state) {
    const double residentBefore = ResidentMegabytes();
    BenchWorld scene(state, DataPath("scenes/stress.json"), StoreEastBridgeBuilt);
    if (!scene) return;
    World& world = *scene;
    const double resident = ResidentMegabytes();
    const int hogs = ThinHerds(world, static_cast<int>(state.range(0)) / 5);
    world.RunFrames(30);
    HuntOnTheEastIsland(state, world);
    state.counters["hogs"] = hogs;
    state.counters["objects"] = static_cast<double>(world.ObjectCount());
    // Resident memory once the whole scene is loaded (thinning gives nothing back to the system).
    state.counters["resident_MB"] = resident;
    state.counters["scene_MB"] = resident - residentBefore;
    state.SetLabel("budget: 4 ms per frame, 150 MB resident");
}
BENCHMARK(BM_StressSceneFrame)
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Iterations(300)
    ->Unit(benchmark::kMillisecond);

}  // namespace
