#pragma once
#include <nlohmann/json.hpp>

namespace emberwood {

// `--summary` objects: "kitchen" (meat on the grill: raw waiting, on the slots, cooked) and
// "shop" (cooked meat and money boxes on the counter, customers served, the queue length).
void FillKitchenSummary(nlohmann::json& summary);
void FillShopSummary(nlohmann::json& summary);
void RegisterKitchenSummary();

}  // namespace emberwood
