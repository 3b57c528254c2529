#pragma once
#include <nlohmann/json.hpp>

namespace emberwood {

// The building subsystem's part of `--summary`: every site of the scene (built ones included)
// with what it has been paid and whether it stands, and the level reached as stored.
void FillBuildingSummary(nlohmann::json& summary);
void RegisterBuildingSummary();

}  // namespace emberwood
