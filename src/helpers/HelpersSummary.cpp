/*
 * Adds a "helpers" entry to the run summary: two active helpers with 3 and 0 pieces give hired 2
 * and carrying [3, 0]. RegisterHelpersSummary installs the function that fills it.
 */
#include "helpers/HelpersSummary.h"

#include "core/GameController.h"
#include "helpers/PlayerHelperController.h"
#include "platform/report/RunSummary.h"

namespace emberwood {

void FillHelpersSummary(nlohmann::json& summary) {
    const GameController* controller = GameController::instance;
    // With no game controller the entry is left out, not written as zero.
    if (!controller) return;
    int hired = 0;
    nlohmann::json carrying = nlohmann::json::array();
    for (const auto& slot : controller->playerHelpers) {
        const ember::GameObject* helper = slot.Get();
        if (!helper || !helper->activeInHierarchy()) continue;
        ++hired;
        const auto* controllerOf = helper->GetComponent<PlayerHelperController>();
        // A zero keeps the list as long as the hired count.
        carrying.push_back(controllerOf ? controllerOf->CarriedCount() : 0);
    }
    summary["helpers"] = {{"hired", hired}, {"carrying", carrying}};
}

void RegisterHelpersSummary() {
    ember::RunSummary::SetProvider("helpers", FillHelpersSummary);
}

}  // namespace emberwood
