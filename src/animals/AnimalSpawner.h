#pragma once
#include "platform/reflect/TypeRegistry.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/GameObject.h"

namespace emberwood {

// A herd's home at a hunting area: each time the hunter walks into its volume it tops the herd
// (its own children, the dead ones included until they are removed) up to animalCount, one
// clone at the spawn point every 0.7 s.
class AnimalSpawner : public ember::Behaviour {
    EMBER_COMPONENT(AnimalSpawner)
  public:
    ember::Ref<ember::GameObject> animalPrefab;
    ember::Ref<ember::GameObject> spawnPoint;
    int animalCount = 3;

    void OnTriggerEnter(ember::Collider& other) override;
    ember::Routine SpawnAnimals();
};

}  // namespace emberwood
