/*
 * Completes the grill's tutorial step and brings out the first hog, either at once in Start or
 * later from a routine that waits for the step to fall due.
 */
#include "tutorial/TutorialGrill.h"

#include "core/GameController.h"
#include "platform/log/Log.h"
#include "tutorial/TutorialController.h"

namespace emberwood {

namespace {
constexpr int kGrillStep = 2;
}

EMBER_DEFINE_TYPE(TutorialGrill)
void TutorialGrill::Reflect(ember::Reflector<TutorialGrill>&) {}

void TutorialGrill::Start() {
    const TutorialController* tutorial = TutorialController::instance;
    if (!tutorial) return;
    if (tutorial->activeTutorialIndex == kGrillStep)
        CompleteGrillStep();
    else if (tutorial->activeTutorialIndex < kGrillStep)
        StartRoutine(WaitForGrillStep());
}

ember::Routine TutorialGrill::WaitForGrillStep() {
    // The wait also ends if the tutorial disappears or is already past the step, so the index is
    // tested again below; at 3, say, nothing is completed.
    co_await ember::WaitUntil([] {
        const TutorialController* tutorial = TutorialController::instance;
        return !tutorial || tutorial->activeTutorialIndex >= kGrillStep;
    });
    const TutorialController* tutorial = TutorialController::instance;
    if (tutorial && tutorial->activeTutorialIndex == kGrillStep) CompleteGrillStep();
}

void TutorialGrill::CompleteGrillStep() {
    TutorialController* tutorial = TutorialController::instance;
    if (!tutorial) return;
    tutorial->OnCompleteTutorialStep(kGrillStep);
    const GameController* controller = GameController::instance;
    if (ember::GameObject* hog = controller ? controller->firstHog.Get() : nullptr) {
        hog->SetActive(true);
    } else {
        ember::Log::Error("TutorialGrill " + gameObject().Path() +
                          ": the GameController has no firstHog to let out");
    }
    // Runs after the hog is activated, since the search covers active markers only. If the next
    // marker is already held, the call returns early.
    tutorial->FindActiveTutorialPoint();
}

}  // namespace emberwood
