#pragma once
#include <map>
#include <optional>
#include <string>
#include <variant>

namespace killrun {

// What a save file holds after a run ended, read with SQLite itself rather than the game's own
// store, so that the check does not trust the code it checks: the result of SQLite's integrity
// check and every entry by key.
class SaveSnapshot {
  public:
    using Value = std::variant<long long, double, std::string>;

    // Opens the file (replaying its write-ahead log, as the next start of the game would) and
    // reads it; none, with `error` naming the file and what went wrong, when it is not a store.
    static std::optional<SaveSnapshot> Read(const std::string& path, std::string& error);

    // "ok", or every problem SQLite found, one a line.
    const std::string& Integrity() const { return integrity_; }
    const std::map<std::string, Value>& Entries() const { return entries_; }

    // The whole number stored under `key`; `fallback` when absent or not a whole number.
    long long Int(const std::string& key, long long fallback) const;

  private:
    // A snapshot made by no Read is a sound empty save: the game was killed before it made one.
    std::string integrity_ = "ok";
    std::map<std::string, Value> entries_;
};

}  // namespace killrun
