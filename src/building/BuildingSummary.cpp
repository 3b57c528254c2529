/*
 * Registers a provider that walks the current world's roots and writes the state of each
 * construction site into the run summary; without a world the summary is left untouched.
 */
#include "building/BuildingSummary.h"

#include "building/Construction.h"
#include "core/SaveSystemManager.h"
#include "platform/report/RunSummary.h"
#include "platform/scene/World.h"

namespace emberwood {

void FillBuildingSummary(nlohmann::json& summary) {
    ember::World* world = ember::World::CurrentOrNull();
    if (!world) return;
    nlohmann::json sites = nlohmann::json::array();
    for (ember::GameObject* root : world->Roots()) {
        if (root->IsTemplate() || root->IsDestroyed()) continue;
        // Inactive children are searched too, because a finished site deactivates its own object
        // and would otherwise drop out of the list.
        for (const Construction* site : root->GetComponentsInChildren<Construction>(true))
            sites.push_back({{"name", site->SaveKey()},
                             {"paid", site->constructionHaveItems},
                             {"price", site->constructionPrice},
                             {"built", site->IsBuilt()},
                             {"unlocked", site->unlocked}});
    }
    summary["sites"] = sites;
    // Read from the save rather than from a site, with 0 when nothing is stored.
    summary["levelStored"] = SaveSystemManager::LoadField("levelIndex", 0);
}

void RegisterBuildingSummary() {
    ember::RunSummary::SetProvider("building", FillBuildingSummary);
}

}  // namespace emberwood
