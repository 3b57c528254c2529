/*
 * Fixes the first hog's meat drop at start, then supplies the death check and the follow-up that
 * brings out the other animals.
 */
#include "tutorial/TutorialHog.h"

#include "animals/Animal.h"
#include "animals/AnimalAnimController.h"
#include "platform/log/Log.h"

namespace emberwood {

EMBER_DEFINE_TYPE(TutorialHog)
void TutorialHog::Reflect(ember::Reflector<TutorialHog>& r) {
    r.Field("firstIslandAnimals", &TutorialHog::firstIslandAnimals);
}

void TutorialHog::Start() {
    const Animal* hog = gameObject().GetComponent<Animal>();
    EMBER_ERROR_IF(!hog,
                   "TutorialHog " + gameObject().Path() + ": no Animal on this object; step 3 is never done");
    const ember::GameObject* meshes = hog->animalMeshes.Get();
    AnimalAnimController* drop = meshes ? meshes->GetComponent<AnimalAnimController>() : nullptr;
    if (drop) {
        drop->spawnMeatAmount = kFirstHogMeat;
    } else {
        ember::Log::Error("TutorialHog " + gameObject().Path() +
                          ": the hog's animalMeshes carry no AnimalAnimController; it drops its usual meat");
    }
    // The base start is called explicitly because this override replaces it.
    TutorialWatcher::Start();
}

bool TutorialHog::ConditionHolds() const {
    const Animal* hog = gameObject().GetComponent<Animal>();
    // A missing Animal reads as not dead, so the step cannot pass by mistake.
    return hog && hog->health <= 0;
}

void TutorialHog::AfterPass() {
    const ember::GameObject* animals = firstIslandAnimals.Get();
    if (!animals) return;
    // Activates the direct children only; the parent object's own active state is left as it was.
    for (ember::GameObject* animal : animals->transform().Children()) animal->SetActive(true);
}

}  // namespace emberwood
