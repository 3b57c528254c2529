#pragma once
#include <optional>
#include <string>
#include <vector>

#include "SaveSnapshot.h"
#include "UpgradePrices.h"

namespace killrun {

// What must hold in a save however the run that wrote it ended:
// - SQLite finds the file whole;
// - nothing that only grows went back since the last look (the level reached, the tutorial step
//   and the starting money taken, upgrade levels, money paid into sites, unlocked sites, the money
//   earned and spent);
// - every money move is whole: the money held, paid into sites and spent adds up to the money
//   earned, and what was spent is exactly the price of the upgrade levels stored.
class SaveAudit {
  public:
    explicit SaveAudit(UpgradePrices prices) : prices_(std::move(prices)) {}

    // The problems of `now`, one line each, given the snapshot before it (none at the start).
    std::vector<std::string> Check(const SaveSnapshot* before, const SaveSnapshot& now) const;

    // Whether `key` names a value that never goes down.
    static bool OnlyGrows(const std::string& key);

  private:
    UpgradePrices prices_;
};

}  // namespace killrun
