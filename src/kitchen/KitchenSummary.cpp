/*
 * Adds up the grills, counters and queues of the current world and writes the totals as two JSON
 * objects. RegisterKitchenSummary hands both functions to RunSummary under the same names they use
 * as keys. Without a world they return before writing, so the key is not set, whereas a world
 * without such objects gives zeros.
 */
#include "kitchen/KitchenSummary.h"

#include "kitchen/Cooking.h"
#include "kitchen/ExchangeBuilding.h"
#include "kitchen/OrderArea.h"
#include "platform/report/RunSummary.h"
#include "platform/scene/World.h"

namespace emberwood {

void FillKitchenSummary(nlohmann::json& summary) {
    ember::World* world = ember::World::CurrentOrNull();
    if (!world) return;
    int raw = 0, cooking = 0, cooked = 0;
    for (const Cooking* grill : world->FindObjectsOfType<Cooking>()) {
        raw += grill->RawCount();
        cooking += grill->CookingCount();
        cooked += grill->CookedCount();
    }
    summary["kitchen"] = {{"raw", raw}, {"cooking", cooking}, {"cooked", cooked}};
}

void FillShopSummary(nlohmann::json& summary) {
    ember::World* world = ember::World::CurrentOrNull();
    if (!world) return;
    int counterMeat = 0, moneyBoxes = 0, served = 0, queue = 0;
    for (const ExchangeBuilding* counter : world->FindObjectsOfType<ExchangeBuilding>()) {
        counterMeat += counter->CounterMeatCount();
        // Counts boxes on the stack only: with 3 there and 2 flying to the hunter this adds 3,
        // while the stored count is 5.
        moneyBoxes += counter->MoneyBoxCount();
    }
    for (const OrderArea* area : world->FindObjectsOfType<OrderArea>()) {
        served += area->customersServed;
        queue += area->QueueLength();
    }
    summary["shop"] = {
        {"counterMeat", counterMeat}, {"moneyBoxes", moneyBoxes}, {"served", served}, {"queue", queue}};
}

void RegisterKitchenSummary() {
    ember::RunSummary::SetProvider("kitchen", FillKitchenSummary);
    ember::RunSummary::SetProvider("shop", FillShopSummary);
}

}  // namespace emberwood
