/*
 * Compares a save snapshot with an earlier one and with the upgrade price list, and returns the
 * broken rules as lines of text, so an empty list means the save passed. Check looks at the
 * integrity text, then at the keys of the earlier snapshot that OnlyGrows picks, then at the money
 * sums. It gathers findings instead of stopping at the first. The sums need a stored moneyEarned,
 * and CostUpTo supplies what the stored levels cost.
 */
#include "SaveAudit.h"

#include <string_view>

namespace killrun {

namespace {

constexpr std::string_view kPaidEnding = "constructionHaveItems";
constexpr std::string_view kLevelEnding = "upgradeIndex";

// Text is quoted so that a stored "5" can be told from the number 5 in a problem line.
std::string Shown(const SaveSnapshot::Value& v) {
    if (const long long* i = std::get_if<long long>(&v)) return std::to_string(*i);
    if (const double* d = std::get_if<double>(&v)) return std::to_string(*d);
    return "\"" + std::get<std::string>(v) + "\"";
}

}  // namespace

// Matching by ending covers keys with a name in front, such as "GrillSiteconstructionHaveItems".
bool SaveAudit::OnlyGrows(const std::string& key) {
    std::string_view k = key;
    return k == "levelIndex" || k == "activeTutorialIndex" || k == "moneyEarned" || k == "moneySpent" ||
           k == "tutorialMoneyTaken" || k.ends_with(kLevelEnding) || k.ends_with(kPaidEnding) ||
           k.ends_with("unlocked");
}

std::vector<std::string> SaveAudit::Check(const SaveSnapshot* before, const SaveSnapshot& now) const {
    std::vector<std::string> problems;
    if (now.Integrity() != "ok") problems.push_back("integrity check: " + now.Integrity());

    if (before) {
        for (const auto& [key, was] : before->Entries()) {
            if (!OnlyGrows(key)) continue;
            auto it = now.Entries().find(key);
            // A lost key is lost progress, and there is no new value to compare.
            if (it == now.Entries().end()) {
                problems.push_back("\"" + key + "\" was " + Shown(was) + " and is gone");
                continue;
            }
            const long long* a = std::get_if<long long>(&was);
            const long long* b = std::get_if<long long>(&it->second);
            if (!a || !b)
                problems.push_back("\"" + key + "\" is not a whole number: " + Shown(it->second));
            else if (*b < *a)
                problems.push_back("\"" + key + "\" went back from " + Shown(was) + " to " +
                                   Shown(it->second));
        }
    }

    // The books: nothing to add up before the first money move of the save.
    if (!now.Entries().contains("moneyEarned")) {
        if (now.Entries().contains("moneySpent"))
            problems.push_back("\"moneySpent\" is stored without \"moneyEarned\"");
        return problems;
    }
    const long long money = now.Int("moneyCount", 0);
    const long long earned = now.Int("moneyEarned", 0);
    const long long spent = now.Int("moneySpent", 0);
    long long paidIn = 0;
    long long upgradeCost = 0;
    std::string levels;
    for (const auto& [key, value] : now.Entries()) {
        std::string_view k = key;
        if (k.ends_with(kPaidEnding)) paidIn += now.Int(key, 0);
        if (k.ends_with(kLevelEnding)) {
            std::string name = key.substr(0, key.size() - kLevelEnding.size());
            long long level = now.Int(key, -1);
            std::optional<long long> cost = prices_.CostUpTo(name, level);
            // A level without a price adds nothing to the total, so the comparison with spent
            // below may report a second problem.
            if (!cost)
                problems.push_back("\"" + key + "\" is " + Shown(value) + ": no such level of " + name);
            else
                upgradeCost += *cost;
            levels += " " + name + "=" + std::to_string(level);
        }
    }
    // With 50 earned, 20 held, 10 paid in and 20 spent pass; a purchase that lowered the money
    // held but not yet raised spent would leave 30 against 50.
    if (money + paidIn + spent != earned)
        problems.push_back("money " + std::to_string(money) + " + paid into sites " + std::to_string(paidIn) +
                           " + spent " + std::to_string(spent) + " is not the money earned, " +
                           std::to_string(earned));
    if (spent != upgradeCost)
        problems.push_back("spent " + std::to_string(spent) + " but the upgrade levels stored (" +
                           (levels.empty() ? " none" : levels) + " ) cost " + std::to_string(upgradeCost));
    const long long waiting = now.Int("MoneyCountExchange", 0);
    if (waiting < 0) problems.push_back("\"MoneyCountExchange\" is " + std::to_string(waiting));
    return problems;
}

}  // namespace killrun
