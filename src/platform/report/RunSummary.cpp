#include "platform/report/RunSummary.h"

#include <map>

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
}

}  // namespace ember
