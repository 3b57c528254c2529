// Navigation budgets: a thousand wandering agents under 3 ms a frame; rebuilding the tiles
// under a bridge that has just been built under 20 ms.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "platform/nav/NavCrowd.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavTileMesh.h"
#include "platform/nav/NavigationSystem.h"
#include "platform/scene/World.h"

using namespace ember;

namespace {

// A 120 m square field with a grid of rocks to walk around.
std::vector<NavGeometry> Field() {
    std::vector<NavGeometry> g;
    g.push_back(NavGeometry::Box(1, {0, -0.5f, 0}, {120, 1, 120}));
    int id = 2;
    for (int x = -50; x <= 50; x += 12)
        for (int z = -50; z <= 50; z += 12) {
            NavGeometry rock = NavGeometry::Box(id++, {float(x), 1, float(z)}, {2, 2, 2});
            rock.walkable = false;
            g.push_back(rock);
        }
    return g;
}

// Two 40 m islands with rocks, a 6 m gap and a bridge over it that the benchmark switches.
std::vector<NavGeometry> Islands() {
    std::vector<NavGeometry> g;
    g.push_back(NavGeometry::Box(1, {-23, -0.5f, 0}, {40, 1, 40}));
    g.push_back(NavGeometry::Box(2, {23, -0.5f, 0}, {40, 1, 40}));
    int id = 10;
    for (float side : {-1.0f, 1.0f})
        for (int x = 8; x <= 40; x += 8)
            for (int z = -16; z <= 16; z += 8) {
                NavGeometry rock = NavGeometry::Box(id++, {side * float(x), 1, float(z)}, {1.5f, 2, 1.5f});
                rock.walkable = false;
                g.push_back(rock);
            }
    NavGeometry bridge = NavGeometry::Box(3, {0, -0.25f, 0}, {10, 0.5f, 3});
    bridge.active = false;
    g.push_back(bridge);
    return g;
}

// The game's wandering: on arrival pick a point within the walk radius, snap it to the mesh.
void BM_NavWander1000Agents(benchmark::State& state) {
    NavTileMesh mesh;
    mesh.Bake(Field());
    NavCrowd crowd(mesh, 1024);
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> spread(-55.0f, 55.0f), unit(-1.0f, 1.0f);
    const int count = static_cast<int>(state.range(0));
    NavAgentParams params;
    params.stoppingDistance = 0.5f;
    std::vector<int> ids;
    for (int i = 0; i < count; ++i) ids.push_back(crowd.Add(params, {spread(rng), 0, spread(rng)}));
    const float walkRadius = 10.0f;
    auto wander = [&] {
        for (int id : ids) {
            if (crowd.remainingDistance(id) > params.stoppingDistance) continue;
            const Vec3 p = crowd.position(id) + Vec3(unit(rng), unit(rng), unit(rng)) * walkRadius;
            auto hit = mesh.SamplePosition(p, walkRadius, 1);
            crowd.SetDestination(id, hit ? hit->position : Vec3(0.0f));
        }
        crowd.Update(1.0f / 60.0f);
    };
    for (int i = 0; i < 120; ++i) wander();  // everyone under way
    for (auto _ : state) wander();
    state.counters["agents"] = static_cast<double>(count);
}
BENCHMARK(BM_NavWander1000Agents)->Arg(1000)->Unit(benchmark::kMillisecond);

// The same through the components: a world frame with a thousand NavMeshAgents whose objects
// follow them, wandering as the game's animals do.
void BM_NavWander1000AgentObjects(benchmark::State& state) {
    World world;
    NavigationSystem& nav = world.System<NavigationSystem>();
    nav.Bake();                // the (empty) scene
    nav.mesh().Bake(Field());  // the field, given straight to the mesh
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> spread(-55.0f, 55.0f), unit(-1.0f, 1.0f);
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < static_cast<int>(state.range(0)); ++i) {
        GameObject* o = world.CreateObject("Animal");
        o->transform().SetPosition({spread(rng), 0, spread(rng)});
        NavMeshAgent* agent = o->AddComponent<NavMeshAgent>();
        agent->params.stoppingDistance = 0.5f;
        agents.push_back(agent);
    }
    const float walkRadius = 10.0f;
    auto frame = [&] {
        for (NavMeshAgent* agent : agents) {
            if (agent->remainingDistance() > agent->params.stoppingDistance) continue;
            const Vec3 p = agent->transform().position() + Vec3(unit(rng), unit(rng), unit(rng)) * walkRadius;
            NavMeshHit hit;
            agent->SetDestination(NavMesh::SamplePosition(p, hit, walkRadius, NavMesh::WalkableArea)
                                      ? hit.position
                                      : Vec3(0.0f));
        }
        world.Step(1.0 / 60.0);
    };
    for (int i = 0; i < 120; ++i) frame();
    for (auto _ : state) frame();
}
BENCHMARK(BM_NavWander1000AgentObjects)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_NavRebuildBridgeTiles(benchmark::State& state) {
    NavTileMesh mesh;
    mesh.Bake(Islands());
    bool on = false;
    int tiles = 0;
    for (auto _ : state) {
        on = !on;
        tiles = mesh.SetActive(3, on);
    }
    state.counters["tiles"] = tiles;
    state.counters["meshTiles"] = mesh.TileCount();
}
BENCHMARK(BM_NavRebuildBridgeTiles)->Unit(benchmark::kMillisecond);

void BM_NavBakeIslands(benchmark::State& state) {
    const std::vector<NavGeometry> geometry = Islands();
    for (auto _ : state) {
        NavTileMesh mesh;
        benchmark::DoNotOptimize(mesh.Bake(geometry));
    }
}
BENCHMARK(BM_NavBakeIslands)->Unit(benchmark::kMillisecond);

}  // namespace
