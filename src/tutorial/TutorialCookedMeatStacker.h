#pragma once
#include "platform/reflect/TypeRegistry.h"
#include "tutorial/TutorialWatcher.h"

namespace emberwood {

// The hunter carries more than two pieces of cooked meat: step 5 is done. It watches the
// cooked-meat count, so it may sit anywhere.
class TutorialCookedMeatStacker : public TutorialWatcher {
    EMBER_COMPONENT(TutorialCookedMeatStacker)
  protected:
    int Step() const override { return 5; }
    bool ConditionHolds() const override;
};

}  // namespace emberwood
