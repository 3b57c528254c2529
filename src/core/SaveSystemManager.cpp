#include "core/SaveSystemManager.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <set>

#include "platform/storage/PersistentStore.h"

namespace emberwood {

using ember::PersistentStore;

namespace {

std::string Suffixed(std::string_view key, const char* suffix) {
    std::string k(key);
    k += suffix;
    return k;
}

using Range = SaveSystemManager::Range;

constexpr double kIntMax = std::numeric_limits<int>::max();
// Far beyond anything the game reaches, yet small enough that every use (a capacity shown as
// "3 / 10", its whole part divided among helpers) stays exact and in range.
constexpr double kAmountMax = 1e6;

// Every key the game stores, with its valid values. Keys built from scene names are matched by
// their ending. "unlocked" keys are bools (any int reads as one) and the value kept under an
// upgrade's bare name is never read, so neither has a range.
struct KeyRange {
    const char* key;
    Range range;
};
constexpr KeyRange kKeys[] = {
    {"moneyCount", {0, kIntMax}},
    {"moneyEarned", {0, kIntMax}},
    {"moneySpent", {0, kIntMax}},
    {"maxCapacity", {0, kAmountMax}},
    {"damage", {0, kAmountMax}},
    {"levelIndex", {0, 1000}},
    {"unlockLevelIndex", {0, 1000}},
    // That many money items are re-created on the counter at start.
    {"MoneyCountExchange", {0, 10000}},
    // Steps 0 to 10; 11 once the last one is done.
    {"activeTutorialIndex", {0, 11}},
    // Bundles of the starting pile already paid (the pile holds a handful).
    {"tutorialMoneyTaken", {0, 1000}},
};
constexpr KeyRange kKeyEndings[] = {
    // An upgrade's level: -1 never bought. Its own list bounds it further (GameManager).
    {"upgradeIndex", {-1, 1000}},
    {"constructionHaveItems", SaveSystemManager::kCountRange},
};

std::string Shown(double v) {
    char text[40];
    if (v == std::floor(v) && std::fabs(v) < 1e15)
        std::snprintf(text, sizeof text, "%.0f", v);
    else
        std::snprintf(text, sizeof text, "%.9g", v);
    return text;
}

// Keeps `value` when it is within `range`; otherwise logs it once (per key and value, while
// one store is in use) and gives the default.
template <class T>
T Checked(std::string_view key, T value, T defaultValue, std::optional<Range> range) {
    if (value == defaultValue) return value;  // nothing stored, or the default itself
    double v = static_cast<double>(value);
    bool finite = std::isfinite(v);
    if (finite && (!range || (v >= range->min && v <= range->max))) return value;
    static std::set<std::string> reported;
    static std::uint64_t reportedFor = 0;
    if (reportedFor != PersistentStore::Active().Serial()) {
        reported.clear();
        reportedFor = PersistentStore::Active().Serial();
    }
    std::string shown = finite ? Shown(v) : std::isnan(v) ? "NaN" : v > 0 ? "infinity" : "-infinity";
    if (reported.insert(std::string(key) + "=" + shown).second) {
        std::string allowed = range ? ", outside " + Shown(range->min) + " to " + Shown(range->max) : "";
        ember::Log::Warning("Saved \"" + std::string(key) + "\" is " + shown + allowed + "; using " +
                            Shown(static_cast<double>(defaultValue)) + " instead");
    }
    return defaultValue;
}

}  // namespace

std::optional<Range> SaveSystemManager::RangeOf(std::string_view key) {
    for (const KeyRange& k : kKeys)
        if (key == k.key) return k.range;
    for (const KeyRange& k : kKeyEndings)
        if (key.ends_with(k.key)) return k.range;
    return std::nullopt;
}

bool SaveSystemManager::saveSystemEnabled = true;

void SaveSystemManager::SaveTogether(const std::function<void()>& writes) {
    Batch batch;
    writes();
}

void SaveSystemManager::SaveField(std::string_view key, int value) {
    if (!saveSystemEnabled) return;
    PersistentStore::Active().SetInt(key, value);
}

void SaveSystemManager::SaveField(std::string_view key, float value) {
    if (!saveSystemEnabled) return;
    PersistentStore::Active().SetFloat(key, value);
}

void SaveSystemManager::SaveField(std::string_view key, const std::string& value) {
    if (!saveSystemEnabled) return;
    PersistentStore::Active().SetString(key, value);
}

void SaveSystemManager::SaveField(std::string_view key, bool value) {
    if (!saveSystemEnabled) return;
    PersistentStore::Active().SetInt(key, value ? 1 : 0);
}

void SaveSystemManager::SaveField(std::string_view key, ember::Vec3 value) {
    if (!saveSystemEnabled) return;
    SaveField(Suffixed(key, "_x"), value.x);
    SaveField(Suffixed(key, "_y"), value.y);
    SaveField(Suffixed(key, "_z"), value.z);
}

void SaveSystemManager::SaveField(std::string_view key, ember::Vec2 value) {
    if (!saveSystemEnabled) return;
    SaveField(Suffixed(key, "_x"), value.x);
    SaveField(Suffixed(key, "_y"), value.y);
}

int SaveSystemManager::LoadField(std::string_view key, int defaultValue) {
    if (!saveSystemEnabled) return defaultValue;
    return Checked(key, PersistentStore::Active().GetInt(key, defaultValue), defaultValue, RangeOf(key));
}

float SaveSystemManager::LoadField(std::string_view key, float defaultValue) {
    if (!saveSystemEnabled) return defaultValue;
    return Checked(key, PersistentStore::Active().GetFloat(key, defaultValue), defaultValue, RangeOf(key));
}

int SaveSystemManager::LoadField(std::string_view key, int defaultValue, Range range) {
    if (!saveSystemEnabled) return defaultValue;
    return Checked(key, PersistentStore::Active().GetInt(key, defaultValue), defaultValue,
                   std::optional<Range>(range));
}

float SaveSystemManager::LoadField(std::string_view key, float defaultValue, Range range) {
    if (!saveSystemEnabled) return defaultValue;
    return Checked(key, PersistentStore::Active().GetFloat(key, defaultValue), defaultValue,
                   std::optional<Range>(range));
}

std::string SaveSystemManager::LoadField(std::string_view key, const std::string& defaultValue) {
    if (!saveSystemEnabled) return defaultValue;
    return PersistentStore::Active().GetString(key, defaultValue);
}

bool SaveSystemManager::LoadField(std::string_view key, bool defaultValue) {
    if (!saveSystemEnabled) return defaultValue;
    return PersistentStore::Active().GetInt(key, defaultValue ? 1 : 0) != 0;
}

ember::Vec3 SaveSystemManager::LoadField(std::string_view key, ember::Vec3 defaultValue) {
    if (!saveSystemEnabled) return defaultValue;
    return {LoadField(Suffixed(key, "_x"), defaultValue.x), LoadField(Suffixed(key, "_y"), defaultValue.y),
            LoadField(Suffixed(key, "_z"), defaultValue.z)};
}

ember::Vec2 SaveSystemManager::LoadField(std::string_view key, ember::Vec2 defaultValue) {
    if (!saveSystemEnabled) return defaultValue;
    return {LoadField(Suffixed(key, "_x"), defaultValue.x), LoadField(Suffixed(key, "_y"), defaultValue.y)};
}

SaveSystemManager::Batch::Batch() {
    if (saveSystemEnabled) batch_.emplace(PersistentStore::Active());
}

void SaveSystemManager::SaveFieldsTogether(std::string_view firstKey, int firstValue,
                                           std::string_view secondKey, int secondValue) {
    if (!saveSystemEnabled) return;
    Batch batch;
    SaveField(firstKey, firstValue);
    SaveField(secondKey, secondValue);
}

void SaveSystemManager::ClearAllData() {
    PersistentStore::Active().DeleteAll();
    ember::Log::Info("All Data Cleared!");
}

}  // namespace emberwood
