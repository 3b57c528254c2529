/*
 * Checks the cooked-meat count for a tutorial step.
 */
#include "tutorial/TutorialCookedMeatStacker.h"

#include "core/GameManager.h"

namespace emberwood {

namespace {
constexpr int kCookedMeat = 1;
}

EMBER_DEFINE_TYPE(TutorialCookedMeatStacker)
void TutorialCookedMeatStacker::Reflect(ember::Reflector<TutorialCookedMeatStacker>&) {}

bool TutorialCookedMeatStacker::ConditionHolds() const {
    const GameManager* manager = GameManager::instance;
    // Strictly more than 2, so the third piece passes; without a GameManager the condition is
    // false.
    return manager && manager->resourcesManager.ResourceCount(kCookedMeat) > 2;
}

}  // namespace emberwood
