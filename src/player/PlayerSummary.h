#pragma once
#include <nlohmann/json.hpp>

namespace emberwood {

// The hunter's part of `--summary`: the shot damage.
void FillPlayerSummary(nlohmann::json& summary);
// Installs FillPlayerSummary as the run summary's "player" provider.
void RegisterPlayerSummary();

}  // namespace emberwood
