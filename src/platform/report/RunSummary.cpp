/*
 * Keeps callbacks in one process-wide map sorted by name and runs them over the summary object
 * before adding the counters.
 */
#include "platform/report/RunSummary.h"

#include <map>

#include "platform/report/RunCounters.h"

namespace ember {

namespace {

std::map<std::string, RunSummary::Provider>& Providers() {
    static std::map<std::string, RunSummary::Provider> providers;
    return providers;
}

}  // namespace

void RunSummary::SetProvider(const std::string& name, Provider provider) {
    if (provider) {
        Providers()[name] = std::move(provider);
    } else {
        Providers().erase(name);
    }
}

void RunSummary::Fill(nlohmann::json& summary) {
    for (auto& [name, provider] : Providers()) provider(summary);
    // Comes last, so it replaces a "counters" field written by a provider.
    if (!RunCounters::All().empty()) summary["counters"] = RunCounters::All();
}

}  // namespace ember
