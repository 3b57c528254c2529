#pragma once
#include "platform/reflect/TypeRegistry.h"
#include "tutorial/TutorialWatcher.h"

namespace emberwood {

// Raw meat lies on the grill: step 4 is done. Sits on the grill's raw-meat stack, beside its Stacker.
class TutorialRawMeatStacker : public TutorialWatcher {
    EMBER_COMPONENT(TutorialRawMeatStacker)
  protected:
    int Step() const override { return 4; }
    bool ConditionHolds() const override;

  private:
    mutable bool misplacedReported_ = false;
};

}  // namespace emberwood
