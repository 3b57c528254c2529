// Budget: 200 hogs wandering the navigation mesh, 20 of them inside the hunter's range with
// arrows in flight, in under 1 ms per frame (headless, Release).
#include <benchmark/benchmark.h>

#include "BenchWorld.h"

#include <cmath>
#include <memory>
#include <vector>

#include "animals/Animal.h"
#include "app/TypeCatalog.h"
#include "platform/log/Log.h"
#include "platform/scene/World.h"
#include "platform/sceneio/SceneLoader.h"
#include "platform/sceneio/Settings.h"
#include "platform/storage/PersistentStore.h"
#include "player/PlayerController.h"

using namespace ember;
using emberwood::Animal;
using emberwood::PlayerController;

namespace {

// The hunt field's meadow, widened to a 60 x 60 m plain, with 180 hogs roaming it and 20
// standing in a ring inside the hunter's range. The hunter shoots at its target every frame it
// may, so arrows are always in flight; the ring's hogs cannot die (their health is topped up)
// and stay in range.
void BM_HerdWanderingWithArrowsInFlight(benchmark::State& state) {
    BenchWorld world(state, EMBER_SOURCE_DIR "/tests/fixtures/scenes/hunt_field.json");
    if (!world) return;
    GameObject* ground = world->Find("Ground");
    ground->transform().localScale = Vec3(60, 1, 60);
    // Off and on again: the navigation mesh is rebuilt over the wider ground.
    ground->SetActive(false);
    world->Step(1.0 / 60.0);
    ground->SetActive(true);
    world->Step(1.0 / 60.0);
    std::string error;
    GameObject* hog = SceneLoader::LoadPrefab(*world, "PF_Hog", error);
    if (!hog) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::vector<Animal*> ring;
    for (int i = 0; i < 200; ++i) {
        Vec3 at;
        if (i < 20) {
            const float a = static_cast<float>(i) * 0.314159f;
            at = Vec3(std::cos(a) * 3.0f, 0, std::sin(a) * 3.0f);
        } else {
            at =
                Vec3(static_cast<float>(i % 14) * 4.0f - 27.0f, 0, static_cast<float>(i / 14) * 4.0f - 27.0f);
            if (std::abs(at.x) < 8 && std::abs(at.z) < 8) at.x += 16;
        }
        GameObject* clone = world->Instantiate(*hog, at, Quat(1, 0, 0, 0));
        if (i < 20) {
            ring.push_back(clone->GetComponent<Animal>());
            ring.back()->slowSpeed = 0;
        }
    }
    world->RunFrames(30);
    PlayerController& player = *PlayerController::instance;
    for (auto _ : state) {
        for (Animal* a : ring) a->health = 1000;
        player.ShootAnimal();
        world->Step(1.0 / 60.0);
    }
    state.SetLabel("budget: 200 hogs wandering, 20 in range with arrows in flight < 1 ms per frame");
}
BENCHMARK(BM_HerdWanderingWithArrowsInFlight)->Unit(benchmark::kMillisecond);

}  // namespace
