#pragma once
#include <nlohmann/json.hpp>

namespace emberwood {

// The "hunt" object of --summary: animals killed since the game scene started and alive now.
void FillHuntSummary(nlohmann::json& summary);
void RegisterHuntSummary();

}  // namespace emberwood
