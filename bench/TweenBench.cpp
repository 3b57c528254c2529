#include <benchmark/benchmark.h>

#include <vector>

#include "platform/scene/World.h"
#include "platform/tween/TweenService.h"

using namespace ember;

namespace {

constexpr int kTweens = 10000;
constexpr float kFrame = 1.0f / 60.0f;
constexpr float kForever = 1e9f;  // long enough that no tween ends while measured

// One tween phase with 10,000 world moves running, on root objects or on children of a parent
// (the world form then converts into the parent's space every step).
void AdvanceMoves(benchmark::State& state, bool underParent) {
    World world;
    GameObject* parent = underParent ? world.CreateObject("parent") : nullptr;
    if (parent) parent->transform().localPosition = {1, 2, 3};
    for (int i = 0; i < kTweens; ++i) {
        GameObject* o = world.CreateObject("item", parent ? &parent->transform() : nullptr);
        world.tweens().Move(o, {float(i), 1, 2}, kForever);
    }
    for (auto _ : state) world.tweens().Advance(kFrame, kFrame);
    state.counters["tweens"] = static_cast<double>(world.tweens().Count());
}

void BM_Advance10kMoves(benchmark::State& state) {
    AdvanceMoves(state, false);
}
void BM_Advance10kMovesOfChildren(benchmark::State& state) {
    AdvanceMoves(state, true);
}

// A pile that re-lays itself every frame: each item asks whether it is tweening, then starts a
// short local jump, turn and scale (the worst case of a stack layout).
void BM_Relayout1kItemsEveryFrame(benchmark::State& state) {
    World world;
    GameObject* pile = world.CreateObject("pile");
    std::vector<GameObject*> items;
    for (int i = 0; i < 1000; ++i) items.push_back(world.CreateObject("item", &pile->transform()));
    TweenService& tweens = world.tweens();
    for (auto _ : state) {
        for (GameObject* o : items) {
            if (tweens.IsTweening(o)) tweens.Kill(o);
            tweens.LocalJump(o, {1, 2, 3}, 0.5f, 1, 0.25f);
            tweens.LocalRotate(o, Vec3(0, 30, 0), 0.25f);
            tweens.Scale(o, 1.0f, 0.25f);
        }
        tweens.Advance(kFrame, kFrame);
    }
}

}  // namespace

BENCHMARK(BM_Advance10kMoves)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Advance10kMovesOfChildren)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Relayout1kItemsEveryFrame)->Unit(benchmark::kMicrosecond);
