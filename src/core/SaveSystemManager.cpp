#include "core/SaveSystemManager.h"

#include "platform/storage/PersistentStore.h"

namespace emberwood {

using ember::PersistentStore;

namespace {

std::string Suffixed(std::string_view key, const char* suffix) {
    std::string k(key);
    k += suffix;
    return k;
}

}  // namespace

bool SaveSystemManager::saveSystemEnabled = true;

// The store commits every set on its own for now; this is the one place that makes the saves
// of one payment or purchase a single write once the store can batch them.
void SaveSystemManager::SaveTogether(const std::function<void()>& writes) {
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
    return PersistentStore::Active().GetInt(key, defaultValue);
}

float SaveSystemManager::LoadField(std::string_view key, float defaultValue) {
    if (!saveSystemEnabled) return defaultValue;
    return PersistentStore::Active().GetFloat(key, defaultValue);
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

void SaveSystemManager::SaveFieldsTogether(std::string_view firstKey, int firstValue,
                                           std::string_view secondKey, int secondValue) {
    if (!saveSystemEnabled) return;
    SaveField(firstKey, firstValue);
    SaveField(secondKey, secondValue);
}

void SaveSystemManager::ClearAllData() {
    PersistentStore::Active().DeleteAll();
    ember::Log::Info("All Data Cleared!");
}

}  // namespace emberwood
