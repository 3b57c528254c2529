/*
 * Answers the watcher's repeated test for the counter through StackHoldsItem, with a member flag
 * that keeps its value between tests.
 */
#include "tutorial/TutorialShopCookedMeat.h"

#include "tutorial/StackHoldsItem.h"

namespace emberwood {

EMBER_DEFINE_TYPE(TutorialShopCookedMeat)
void TutorialShopCookedMeat::Reflect(ember::Reflector<TutorialShopCookedMeat>&) {}

bool TutorialShopCookedMeat::ConditionHolds() const {
    return StackHoldsItem(gameObject(), "TutorialShopCookedMeat", misplacedReported_);
}

}  // namespace emberwood
