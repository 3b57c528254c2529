/*
 * Finds the upgrade list in a scene's JSON and turns it into price lists by name, from which the
 * total cost of a level is summed. Load parses the whole text, searches the tree for the list and
 * copies names and prices out, so the result does not depend on the parsed scene.
 */
#include "UpgradePrices.h"

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>

namespace killrun {

namespace {

// The first "upgradeStats" list anywhere under `node` (the game manager's component).
const nlohmann::json* FindUpgradeStats(const nlohmann::json& node) {
    // An object's own key is tried before its children, depth first. A key of that name that holds
    // no array does not end the search.
    if (node.is_object()) {
        auto it = node.find("upgradeStats");
        if (it != node.end() && it->is_array()) return &*it;
        for (const auto& [key, child] : node.items())
            if (const nlohmann::json* found = FindUpgradeStats(child)) return found;
    } else if (node.is_array()) {
        for (const auto& child : node)
            if (const nlohmann::json* found = FindUpgradeStats(child)) return found;
    }
    return nullptr;
}

}  // namespace

std::optional<UpgradePrices> UpgradePrices::Load(const std::string& scenePath, std::string& error) {
    std::ifstream in(scenePath, std::ios::binary);
    if (!in) {
        error = scenePath + ": cannot be read";
        return std::nullopt;
    }
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // With exceptions off, bad JSON comes back as a discarded value, tested next.
    nlohmann::json scene = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false,
                                                 /*ignore_comments=*/true);
    if (scene.is_discarded()) {
        error = scenePath + ": not JSON";
        return std::nullopt;
    }
    // This points into the scene, which must stay alive until the copying is done.
    const nlohmann::json* stats = FindUpgradeStats(scene);
    if (!stats) {
        error = scenePath + ": no upgradeStats list";
        return std::nullopt;
    }
    UpgradePrices prices;
    for (const nlohmann::json& record : *stats) {
        if (!record.is_object() || !record.contains("name") || !record["name"].is_string()) continue;
        // The name is entered even when no prices follow, so level -1 of it costs 0 and is not
        // unknown.
        std::vector<long long>& list = prices.prices_[record["name"].get<std::string>()];
        if (record.contains("prices") && record["prices"].is_array())
            for (const nlohmann::json& p : record["prices"])
                if (p.is_number_integer()) list.push_back(p.get<long long>());
    }
    return prices;
}

std::optional<long long> UpgradePrices::CostUpTo(const std::string& name, long long level) const {
    auto it = prices_.find(name);
    // The size is cast to signed because -1 would otherwise compare as a huge number. With prices
    // 10, 20 and 30, level 1 costs 30 and level 3 gives none.
    if (it == prices_.end() || level < -1 || level >= static_cast<long long>(it->second.size()))
        return std::nullopt;
    long long cost = 0;
    for (long long k = 0; k <= level; ++k) cost += it->second[static_cast<std::size_t>(k)];
    return cost;
}

}  // namespace killrun
