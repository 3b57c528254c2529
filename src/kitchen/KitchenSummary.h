#pragma once
#include <nlohmann/json.hpp>

namespace emberwood {

// `--summary` fields of the grill ("kitchen") and of the counter and its queue ("shop").
void FillKitchenSummary(nlohmann::json& summary);
void FillShopSummary(nlohmann::json& summary);
void RegisterKitchenSummary();

}  // namespace emberwood
