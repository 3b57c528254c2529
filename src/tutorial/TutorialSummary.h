#pragma once
#include <nlohmann/json.hpp>

namespace emberwood {

// The tutorial's part of `--summary`: the step due and when each step of this scene was done
// (game seconds).
void FillTutorialSummary(nlohmann::json& summary);
// Installs FillTutorialSummary as the run summary's "tutorial" provider.
void RegisterTutorialSummary();

}  // namespace emberwood
