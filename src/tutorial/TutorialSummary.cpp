/*
 * Turns the controller's state into the "tutorial" object of the run summary, and registers the
 * function that does so under the same name.
 */
#include "tutorial/TutorialSummary.h"

#include "platform/report/RunSummary.h"
#include "tutorial/TutorialController.h"

namespace emberwood {

void FillTutorialSummary(nlohmann::json& summary) {
    const TutorialController* tutorial = TutorialController::instance;
    // Without a controller the summary gets no "tutorial" key at all.
    if (!tutorial) return;
    // Created as an array so that no completed steps gives [] and not null.
    nlohmann::json completed = nlohmann::json::array();
    for (const TutorialController::CompletedStep& done : tutorial->completedSteps())
        completed.push_back({{"step", done.step}, {"seconds", done.seconds}});
    summary["tutorial"] = {{"due", tutorial->activeTutorialIndex}, {"completed", completed}};
}

void RegisterTutorialSummary() {
    ember::RunSummary::SetProvider("tutorial", FillTutorialSummary);
}

}  // namespace emberwood
