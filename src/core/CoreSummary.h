#pragma once
#include <nlohmann/json.hpp>

namespace emberwood {

// The game's state as the run summary reports it: money, resource counts, carrying capacity,
// upgrade levels and the level reached. Fields whose owner is not in the scene
// are left out.
void FillCoreSummary(nlohmann::json& summary);
// Installs FillCoreSummary as the run summary's "game" provider.
void RegisterCoreSummary();

}  // namespace emberwood
