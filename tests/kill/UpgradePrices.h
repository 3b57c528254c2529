#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace killrun {

// The price list of every upgrade, by the upgrade's name, as the game scene gives it: entry k is
// what the purchase that reaches level k costs.
class UpgradePrices {
  public:
    // Reads the upgrade records of the game manager in `scenePath`; none, with `error` set, when
    // the scene has none.
    static std::optional<UpgradePrices> Load(const std::string& scenePath, std::string& error);

    const std::map<std::string, std::vector<long long>>& ByName() const { return prices_; }
    // What reaching `level` of `name` has cost in all (0 at level -1); none for a level the list
    // does not have.
    std::optional<long long> CostUpTo(const std::string& name, long long level) const;

  private:
    std::map<std::string, std::vector<long long>> prices_;
};

}  // namespace killrun
