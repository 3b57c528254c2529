#pragma once
#include <nlohmann/json.hpp>

namespace emberwood {

// The helpers' part of `--summary`: how many are hired and the meat each carries, in hiring order.
void FillHelpersSummary(nlohmann::json& summary);
void RegisterHelpersSummary();

}  // namespace emberwood
