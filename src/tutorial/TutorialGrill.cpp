#include "tutorial/TutorialGrill.h"

#include "platform/log/Log.h"
#include "tutorial/TutorialController.h"
#include "tutorial/TutorialHog.h"

namespace emberwood {

EMBER_DEFINE_TYPE(TutorialGrill)
void TutorialGrill::Reflect(ember::Reflector<TutorialGrill>&) {}

void TutorialGrill::Start() {
    TutorialController* tutorial = TutorialController::instance;
    if (!tutorial || tutorial->activeTutorialIndex != 2) return;
    tutorial->OnCompleteTutorialStep(2);
    // The first hog is the one that carries the hog gate.
    if (ember::GameObject* hog = TutorialHog::FindFirstHog(gameObject().world())) {
        hog->SetActive(true);
    } else {
        ember::Log::Error("TutorialGrill " + gameObject().Path() +
                          ": no first hog (an animal with TutorialHog) to let out");
    }
    tutorial->FindActiveTutorialPoint();
}

}  // namespace emberwood
