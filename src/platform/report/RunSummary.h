#pragma once
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace ember {

// What `--summary` prints at the end of a run. The engine writes frames, seconds and the
// scene; the game adds its own state (money, upgrade levels, ...) through named providers,
// each called with the summary object to add its fields to.
class RunSummary {
  public:
    using Provider = std::function<void(nlohmann::json& summary)>;

    // Installs or replaces the provider under `name`; an empty provider removes it.
    static void SetProvider(const std::string& name, Provider provider);
    // Lets every provider add its fields, in the order of their names.
    static void Fill(nlohmann::json& summary);
};

}  // namespace ember
