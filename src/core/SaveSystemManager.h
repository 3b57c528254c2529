#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/log/Log.h"
#include "platform/math/Math.h"
#include "platform/storage/PersistentStore.h"

namespace emberwood {

// The one way the game reads and writes its progress. Each field lives under one string key of
// the save store; vectors take one float entry per component under the key plus "_x", "_y",
// "_z". Everything is written through at once. The whole store can be switched off, after which
// saves do nothing and loads hand back the caller's default.
//
// Supported value types are int, float, std::string (also string literals) and bool (kept as an
// int 1/0), and ember::Vec2/ember::Vec3. Any other type is refused with an error line: a save stores nothing,
// a load returns the zero value of the asked type (not the default).
//
// Restored values are checked: every key the game stores has a range of valid values (the table
// in SaveSystemManager.cpp, by key or by the ending of keys built from scene names). A stored
// value outside its range, or a float that is not finite, is logged once as a warning and the
// caller's default is used instead, so a damaged or edited save cannot hand the game negative
// money, NaN damage or a level past the upgrade list. A caller that knows a tighter range (the
// length of its own list) passes it to LoadField.
class SaveSystemManager {
  public:
    SaveSystemManager() = delete;

    static bool saveSystemEnabled;

    // Inclusive bounds of a stored number.
    struct Range {
        double min;
        double max;
    };
    // The range of `key` in the table, if it has one.
    static std::optional<Range> RangeOf(std::string_view key);
    // Resource counts (stored under each resource's name) and money paid into a site.
    static constexpr Range kCountRange{0, 2147483647};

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
    // As above, with the valid values given by the caller instead of the table.
    static int LoadField(std::string_view key, int defaultValue, Range range);
    static float LoadField(std::string_view key, float defaultValue, Range range);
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

    // Runs `writes`, a set of saves that belong together (a purchase's level, value and money),
    // inside one Batch.
    static void SaveTogether(const std::function<void()>& writes);

    // Two int fields that must change together (money and what it was paid into or taken
    // from), in this order, in one batch: a kill keeps both or neither.
    static void SaveFieldsTogether(std::string_view firstKey, int firstValue, std::string_view secondKey,
                                   int secondValue);

    // Deletes every entry of the save store, not only the game's own keys.
    static void ClearAllData();

    // Saves that must change together, made one transaction of the save store: if the game is
    // killed before the batch ends, none of them is kept; otherwise all are. Keys and values are
    // saved exactly as without it. A payment into a site, for example:
    //
    //     {
    //         SaveSystemManager::Batch batch;
    //         resources.UpdateMoneyCount(-amount);  // saves "moneyCount"
    //         SaveSystemManager::SaveField(siteName + "constructionHaveItems", paid);
    //     }  // both saves are committed here
    //
    // Use one for money and a site's paid amount, cash-in money and "MoneyCountExchange", an
    // upgrade's level and money. The batch commits when it goes out of scope; batches nest (the
    // outermost commits). Keep it within one handler or one routine step: never across a wait.
    // While the save system is switched off a batch does nothing.
    class Batch {
      public:
        Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

      private:
        std::optional<ember::PersistentStore::Batch> batch_;
    };
};

}  // namespace emberwood
