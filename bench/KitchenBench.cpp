#include <benchmark/benchmark.h>

#include "BenchWorld.h"

#include <memory>
#include <string>

#include "app/TypeCatalog.h"
#include "carrying/Resource.h"
#include "kitchen/Cooking.h"
#include "kitchen/Customer.h"
#include "kitchen/ExchangeBuilding.h"
#include "kitchen/OrderArea.h"
#include "platform/log/Log.h"
#include "platform/scene/World.h"
#include "platform/sceneio/SceneLoader.h"
#include "platform/sceneio/Settings.h"
#include "platform/storage/PersistentStore.h"

using namespace ember;
using namespace emberwood;

namespace {

// A frame of the game scene with the camp busy: a full queue of customers waiting for orders
// the counter never fills, three pieces cooking on the grill, and 100 items on the camp's
// stacks (60 raw on the grill, 20 cooked and 20 money bundles on the counter).
// Budget: 0.2 ms per frame headless (Release).
void BM_BusyCampFrame(benchmark::State& state) {
    // The counter and the grill were paid for on an earlier start.
    BenchWorld world(state, DataPath("scenes/game.json"), [](PersistentStore& store) {
        store.SetInt("CounterSiteconstructionHaveItems", 10);
        store.SetInt("GrillSiteconstructionHaveItems", 10);
    });
    if (!world) return;
    auto* grill = world->FindObjectOfType<Cooking>();
    auto* counter = world->FindObjectOfType<ExchangeBuilding>();
    auto* queue = world->FindObjectOfType<OrderArea>();
    const auto meat = world->prefabTemplates().find("PF_MeatPiece");
    if (!grill || !counter || !queue || meat == world->prefabTemplates().end()) {
        state.SkipWithError("the game scene has no camp");
        return;
    }
    Customer* customer = queue->customerPrefab->GetComponent<Customer>();
    customer->minAmount = 1000;  // nobody is ever served: the queue stays full
    customer->maxAmount = 1001;
    const auto* piece = static_cast<GameObject*>(world->FindLive(meat->second));
    for (int i = 0; i < 60; ++i) grill->rawMeatStacker->ReceiveItem(world->Instantiate(*piece), false);
    for (int i = 0; i < 20; ++i) counter->counterMeatStacker->ReceiveItem(world->Instantiate(*piece), false);
    for (int i = 0; i < 20; ++i) counter->SpawnMoney();
    world->RunFrames(60 * 12, 1.0 / 60.0);  // the queue fills, the first batch is on the slots
    for (auto _ : state) world->Step(1.0 / 60.0);
    state.counters["queue"] = queue->QueueLength();
    state.counters["cooking"] = grill->CookingCount();
    state.counters["stacked"] =
        grill->RawCount() + grill->CookedCount() + counter->CounterMeatCount() + counter->MoneyBoxCount();
    state.SetLabel("budget: 0.2 ms per frame");
}
BENCHMARK(BM_BusyCampFrame)->Unit(benchmark::kMillisecond);

}  // namespace
