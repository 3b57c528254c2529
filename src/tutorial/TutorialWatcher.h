#pragma once
#include "platform/routine/Routine.h"
#include "platform/scene/Behaviour.h"

namespace emberwood {

// What the tutorial's watching gates share: from the first frame on, as long as the object
// lives, wait until the gate's condition holds (tested once per frame), report the gate's step
// if it is due, do the gate's own follow-up, and wait again. While the condition keeps
// holding this repeats every frame, so a step that becomes due later is done at once.
class TutorialWatcher : public ember::Behaviour {
  public:
    void Start() override;

  protected:
    // The step this gate completes.
    virtual int Step() const = 0;
    virtual bool ConditionHolds() const = 0;
    // Runs after every pass, due or not.
    virtual void AfterPass() {}

  private:
    ember::Routine WaitForTutorial();
};

}  // namespace emberwood
