/*
 * Runs one endless routine per gate, started in Start, that ties the subclass's condition, step
 * and follow-up together.
 */
#include "tutorial/TutorialWatcher.h"

#include "tutorial/TutorialController.h"

namespace emberwood {

void TutorialWatcher::Start() {
    StartRoutine(WaitForTutorial());
}

ember::Routine TutorialWatcher::WaitForTutorial() {
    for (;;) {
        // The loop's one suspension point: without it a holding condition would spin within a
        // single frame.
        co_await ember::WaitUntil([this] { return ConditionHolds(); });
        if (TutorialController* tutorial = TutorialController::instance;
            tutorial && tutorial->activeTutorialIndex == Step())
            tutorial->OnCompleteTutorialStep(Step());
        AfterPass();
    }
}

}  // namespace emberwood
