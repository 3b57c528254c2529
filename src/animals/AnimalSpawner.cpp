/*
 * Tops up a herd from a coroutine. A collider tagged Player entering the volume starts
 * SpawnAnimals, which counts this object's children, clones the prefab and parents the clone here,
 * so that the next count includes it.
 */
#include "animals/AnimalSpawner.h"

#include "animals/AnimalWandering.h"
#include "platform/log/Log.h"
#include "platform/physics/Collider.h"
#include "platform/scene/World.h"

namespace emberwood {

using ember::GameObject;

EMBER_DEFINE_TYPE(AnimalSpawner)
void AnimalSpawner::Reflect(ember::Reflector<AnimalSpawner>& r) {
    r.Field("animalPrefab", &AnimalSpawner::animalPrefab)
        .Field("spawnPoint", &AnimalSpawner::spawnPoint)
        .Field("animalCount", &AnimalSpawner::animalCount);
}

void AnimalSpawner::OnTriggerEnter(ember::Collider& other) {
    if (!HasStarted() || !other.gameObject().CompareTag("Player")) return;
    StartRoutine(SpawnAnimals());
}

ember::Routine AnimalSpawner::SpawnAnimals() {
    for (;;) {
        // The count is read anew on each pass and nothing suspends between it and SetParent, so
        // overlapping routines from repeated entries still stop at animalCount.
        if (transform().childCount() >= animalCount) co_return;
        const GameObject* original = animalPrefab.Get();
        GameObject* at = spawnPoint.Get();
        if (!original || !at) {
            ember::Log::Error("AnimalSpawner " + gameObject().Path() + ": no animal template or spawn point");
            co_return;
        }
        GameObject* clone = gameObject().world().Instantiate(*original, &at->transform());
        clone->transform().SetParent(&transform(), true);
        auto* wandering = clone->GetComponent<AnimalWandering>();
        if (wandering) wandering->canWalk = false;
        // The clone may be destroyed during the wait, so it is held by Ref and resolved again
        // afterwards.
        ember::Ref<AnimalWandering> walker(wandering);
        co_await ember::Wait(0.2);
        if (AnimalWandering* w = walker.Get()) w->canWalk = true;
        co_await ember::Wait(0.5);
    }
}

}  // namespace emberwood
