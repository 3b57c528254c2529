/*
 * Answers the watcher's repeated test by asking StackHoldsItem about this object; the flag passed
 * along is a member, so it outlasts a single test.
 */
#include "tutorial/TutorialRawMeatStacker.h"

#include "tutorial/StackHoldsItem.h"

namespace emberwood {

EMBER_DEFINE_TYPE(TutorialRawMeatStacker)
void TutorialRawMeatStacker::Reflect(ember::Reflector<TutorialRawMeatStacker>&) {}

bool TutorialRawMeatStacker::ConditionHolds() const {
    return StackHoldsItem(gameObject(), "TutorialRawMeatStacker", misplacedReported_);
}

}  // namespace emberwood
