/*
 * Registers the animal components with the type system and ties the animals into game start and
 * the run summary, all from one call.
 */
#include "animals/RegisterAnimalsTypes.h"

#include "animals/Animal.h"
#include "animals/AnimalActivator.h"
#include "animals/AnimalAnimController.h"
#include "animals/AnimalSpawner.h"
#include "animals/AnimalWandering.h"
#include "animals/CPIPlayerController.h"
#include "animals/FollowPlayer.h"
#include "animals/HuntSummary.h"
#include "animals/ZombieController.h"
#include "core/StartupHooks.h"

namespace emberwood {

void RegisterAnimalsTypes() {
    // These calls are made for their side effect; the results are not used.
    Animal::StaticType();
    AnimalActivator::StaticType();
    AnimalAnimController::StaticType();
    AnimalSpawner::StaticType();
    AnimalWandering::StaticType();
    CPIPlayerController::StaticType();
    FollowPlayer::StaticType();
    ZombieController::StaticType();
    // The kill count of a run starts again with each game scene.
    StartupHooks::Set(StartupHooks::Moment::GameStart, "animals", [] { Animal::ResetKilledCount(); });
    // The summary reports the same static count that the hook above resets.
    RegisterHuntSummary();
}

}  // namespace emberwood
