#include <benchmark/benchmark.h>

#include "BenchWorld.h"

#include <memory>

#include "app/TypeCatalog.h"
#include "core/GameManager.h"
#include "core/SaveSystemManager.h"
#include "platform/haptics/Device.h"
#include "platform/log/Log.h"
#include "platform/scene/World.h"
#include "platform/sceneio/SceneLoader.h"
#include "platform/sceneio/Settings.h"
#include "platform/storage/PersistentStore.h"

using namespace ember;
using emberwood::GameManager;

namespace {

// A frame of the first game scene (the music playing, the game manager's key checks).
void BM_GameSceneFrame(benchmark::State& state) {
    BenchWorld scene(state);
    if (!scene) return;
    for (auto _ : state) scene->Step(1.0 / 60.0);
    state.SetLabel("budget: 0.1 ms per frame headless");
}
BENCHMARK(BM_GameSceneFrame)->Unit(benchmark::kMicrosecond);

// The walking sound is asked for every frame: a lookup by name over the sound records (the
// last record, the slowest case) and a restart of its source.
void BM_PlayAudioByName(benchmark::State& state) {
    BenchWorld scene(state);
    if (!scene) return;
    auto& audio = GameManager::instance->audioManager;
    for (auto _ : state) audio.PlayAudio("MeatTouchesBBQ");
}
BENCHMARK(BM_PlayAudioByName);

// A money item picked up: one money change, written through to the store.
void BM_MoneyChangeWrittenThrough(benchmark::State& state) {
    BenchWorld scene(state);
    if (!scene) return;
    auto& resources = GameManager::instance->resourcesManager;
    for (auto _ : state) resources.UpdateMoneyCount(1);
}
BENCHMARK(BM_MoneyChangeWrittenThrough);

void BM_PlayHapticByName(benchmark::State& state) {
    LogCapture quiet;
    emberwood::HapticManager haptics;
    for (const char* name : {"MeatPickup", "PlayerShootingArrow", "MoneyThrow", "MoneyPickUp", "MeatStack",
                             "UpgradeClick", "MeatDrop", "MeatPickupHelper"})
        haptics.haptics.push_back({name, 10});
    for (auto _ : state) {
        haptics.PlayHaptic("MeatPickupHelper");
        if (Device::Vibrations().size() > 4096) Device::ClearVibrations();
    }
}
BENCHMARK(BM_PlayHapticByName);

}  // namespace
