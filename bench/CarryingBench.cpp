#include <benchmark/benchmark.h>

#include <string>

#include "carrying/CashPlace.h"
#include "carrying/Stacker.h"
#include "carrying/Wobblinger.h"
#include "platform/scene/World.h"
#include "platform/tween/TweenService.h"

using namespace ember;
using namespace emberwood;

namespace {

constexpr double kFrame = 1.0 / 60.0;

// A full pile laid out again with tweening: every item is in its cell, so the layout only
// checks places and sizes and starts nothing.
void BM_RelayoutSettledPileOf1k(benchmark::State& state) {
    World world;
    GameObject* holder = world.CreateObject("pile");
    GameObject* items = world.CreateObject("items", &holder->transform());
    auto* pile = holder->AddComponent<Stacker>();
    pile->collector = items;
    pile->maxCountOf_Row = 2;
    pile->maxCountOf_Col = 2;
    pile->distanceEachBox = 0.5f;
    pile->distance_Y = 0.3f;
    for (int i = 0; i < 1000; ++i) world.CreateObject("item", &items->transform());
    pile->SetUpStacker(false, false);
    for (auto _ : state) pile->SetUpStacker(true, false);
    state.counters["tweens"] = static_cast<double>(world.tweens().Count());
}

// One frame of a money pile of 300 bundles in their cells.
void BM_CashPlaceFrameOf300(benchmark::State& state) {
    World world;
    GameObject* place = world.CreateObject("cash");
    GameObject* money = world.CreateObject("money", &place->transform());
    place->AddComponent<CashPlace>()->moneyCollector = money;
    for (int i = 0; i < 300; ++i) world.CreateObject("bundle", &money->transform());
    world.RunFrames(30, kFrame);
    for (auto _ : state) world.Step(kFrame);
    state.counters["tweens"] = static_cast<double>(world.tweens().Count());
}

// One frame of a carried pile of 40 wobbling items, each following the one two below it.
void BM_WobblingPileFrameOf40(benchmark::State& state) {
    World world;
    GameObject* pile = world.CreateObject("pile");
    for (int i = 0; i < 40; ++i) {
        GameObject* item = world.CreateObject("item", &pile->transform());
        item->transform().localPosition = Vec3(static_cast<float>(i % 2), static_cast<float>(i / 2), 0);
        item->AddComponent<Wobblinger>()->followTime = 0.3f;
    }
    world.RunFrames(60, kFrame);
    for (auto _ : state) world.Step(kFrame);
    state.counters["tweens"] = static_cast<double>(world.tweens().Count());
}

BENCHMARK(BM_RelayoutSettledPileOf1k);
BENCHMARK(BM_CashPlaceFrameOf300);
BENCHMARK(BM_WobblingPileFrameOf40);

}  // namespace
