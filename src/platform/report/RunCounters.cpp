/*
 * Keeps one process-wide map of sums, sorted by name, which Add changes, Get and All read and
 * Reset empties.
 */
#include "platform/report/RunCounters.h"

namespace ember {

namespace {
std::map<std::string, long long>& Totals() {
    static std::map<std::string, long long> totals;
    return totals;
}
}  // namespace

void RunCounters::Add(const std::string& name, long long amount) {
    // A new name starts at 0.
    Totals()[name] += amount;
}

long long RunCounters::Get(const std::string& name) {
    // Uses find, so asking for an unknown name does not add it.
    auto it = Totals().find(name);
    return it == Totals().end() ? 0 : it->second;
}

const std::map<std::string, long long>& RunCounters::All() {
    return Totals();
}

void RunCounters::Reset() {
    Totals().clear();
}

}  // namespace ember
