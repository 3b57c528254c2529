#pragma once
// The play both helper benchmarks measure: the hunter is carried round a circle on the east
// island and every half second each hired helper is asked to shoot, as the hunter's shooting
// event does. One benchmark iteration is one frame.
#include <benchmark/benchmark.h>

#include <cmath>

#include "core/GameController.h"
#include "helpers/PlayerHelperController.h"
#include "platform/scene/World.h"
#include "platform/storage/PersistentStore.h"
#include "player/PlayerController.h"

// The camp (counter, then grill) and the east bridge as paid for: the bridge's site shows only
// once the grill stands, so all three are stored for the bridge to stand from the start.
inline void StoreEastBridgeBuilt(ember::PersistentStore& store) {
    store.SetInt("CounterSiteconstructionHaveItems", 10);
    store.SetInt("GrillSiteconstructionHaveItems", 10);
    store.SetInt("Bridge_EastconstructionHaveItems", 1000);
}

inline void HuntOnTheEastIsland(benchmark::State& state, ember::World& world) {
    ember::GameObject& hunter = emberwood::PlayerController::instance->gameObject();
    int frame = 0;
    for (auto _ : state) {
        const float a = static_cast<float>(frame) * 0.01f;
        hunter.transform().SetPosition({38 + 5 * std::cos(a), 0, 5 * std::sin(a)});
        if (frame % 30 == 0)
            for (const auto& slot : emberwood::GameController::instance->playerHelpers)
                if (ember::GameObject* h = slot.Get(); h && h->activeInHierarchy())
                    h->GetComponent<emberwood::PlayerHelperController>()->ShootAnimal();
        world.Step(1.0 / 60.0);
        ++frame;
    }
}
