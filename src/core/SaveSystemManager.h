#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "platform/log/Log.h"
#include "platform/math/Math.h"

namespace emberwood {

// The one way the game reads and writes its progress. Each field lives under one string key of
// the save store; vectors take one float entry per component under the key plus "_x", "_y",
// "_z". Everything is written through at once. The whole store can be switched off, after which
// saves do nothing and loads hand back the caller's default.
//
// Supported value types are int, float, std::string (also string literals) and bool (kept as an
// int 1/0), and ember::Vec2/ember::Vec3. Any other type is refused with an error line: a save stores nothing,
// a load returns the zero value of the asked type (not the default).
class SaveSystemManager {
  public:
    SaveSystemManager() = delete;

    static bool saveSystemEnabled;

    static void SaveField(std::string_view key, int value);
    static void SaveField(std::string_view key, float value);
    static void SaveField(std::string_view key, const std::string& value);
    static void SaveField(std::string_view key, const char* value) { SaveField(key, std::string(value)); }
    static void SaveField(std::string_view key, bool value);
    static void SaveField(std::string_view key, ember::Vec3 value);
    static void SaveField(std::string_view key, ember::Vec2 value);
    template <class T>
    static void SaveField(std::string_view, const T&) {
        ember::Log::Error("[SAVE] - Incorrect Data Type!");
    }

    static int LoadField(std::string_view key, int defaultValue);
    static float LoadField(std::string_view key, float defaultValue);
    static std::string LoadField(std::string_view key, const std::string& defaultValue);
    static std::string LoadField(std::string_view key, const char* defaultValue) {
        return LoadField(key, std::string(defaultValue));
    }
    static bool LoadField(std::string_view key, bool defaultValue);
    static ember::Vec3 LoadField(std::string_view key, ember::Vec3 defaultValue);
    static ember::Vec2 LoadField(std::string_view key, ember::Vec2 defaultValue);
    template <class T>
    static T LoadField(std::string_view, const T&) {
        ember::Log::Error("[LOAD] - Incorrect Data Type!");
        return T{};
    }

    // Runs `writes`, a set of saves that belong together (a payment's money and the amount
    // paid, a purchase's level, value and money).
    static void SaveTogether(const std::function<void()>& writes);

    // Two int fields that must change together (money and what it was paid into or taken
    // from), in this order. Until the store offers a batch they go as two writes, and a kill
    // between them can leave one side written; every such pair goes through here, so making
    // it one transaction is an edit of this function alone.
    static void SaveFieldsTogether(std::string_view firstKey, int firstValue, std::string_view secondKey,
                                   int secondValue);

    // Deletes every entry of the save store, not only the game's own keys.
    static void ClearAllData();
};

}  // namespace emberwood
