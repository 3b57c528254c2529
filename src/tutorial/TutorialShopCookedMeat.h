#pragma once
#include "platform/reflect/TypeRegistry.h"
#include "tutorial/TutorialWatcher.h"

namespace emberwood {

// Cooked meat lies on the counter: step 6 is done. Sits on the counter's cooked-meat stack, beside its
// Stacker.
class TutorialShopCookedMeat : public TutorialWatcher {
    EMBER_COMPONENT(TutorialShopCookedMeat)
  protected:
    int Step() const override { return 6; }
    bool ConditionHolds() const override;

  private:
    mutable bool misplacedReported_ = false;
};

}  // namespace emberwood
