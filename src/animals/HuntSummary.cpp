/*
 * Contributes kill and survivor counts to the run summary through a provider that counts the
 * living animals of the current world afresh on each call.
 */
#include "animals/HuntSummary.h"

#include "animals/Animal.h"
#include "platform/report/RunSummary.h"
#include "platform/scene/World.h"

namespace emberwood {

void FillHuntSummary(nlohmann::json& summary) {
    ember::World* world = ember::World::CurrentOrNull();
    if (!world) return;
    int alive = 0;
    // Templates are left out of the living.
    for (const Animal* animal : world->FindObjectsOfType<Animal>())
        if (!animal->IsDead() && !animal->gameObject().IsTemplate()) ++alive;
    summary["hunt"] = {{"killed", Animal::KilledCount()}, {"alive", alive}};
}

void RegisterHuntSummary() {
    ember::RunSummary::SetProvider("hunt", FillHuntSummary);
}

}  // namespace emberwood
