/*
 * Checks the layer that saves and loads single named fields on top of the persistent store: which
 * types it takes, how vectors are split over keys, which restored values it accepts, and how a
 * batch commits. Most tests write on one side and read on the other, through SaveSystemManager and
 * directly through the store, so that a mistake made alike in saving and loading cannot cancel
 * itself out. The on/off switch is static and shared by all tests, so the fixture turns it back on
 * around each one. The batch test uses a real file and child processes in place of the in-memory
 * store.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <limits>
#include <string>
#include <vector>

#include "GameWorldFixture.h"
#include "core/SaveSystemManager.h"
#include "platform/TempDir.h"

using namespace emberwood;
using ember::Vec2;
using ember::Vec3;
using emberwood::test::GameWorldFixture;

namespace {

using SaveFields = GameWorldFixture;

TEST_F(SaveFields, SwitchedOffSavesNothingAndLoadsTheCallersDefault) {
    store().SetInt("moneyCount", 40);
    store().SetFloat("pos_y", 9);
    SaveSystemManager::saveSystemEnabled = false;
    // 40 is in the store, yet the caller's 7 comes back: while switched off, loading does not look
    // at stored values.
    EXPECT_EQ(SaveSystemManager::LoadField("moneyCount", 7), 7);
    EXPECT_EQ(SaveSystemManager::LoadField("pos", Vec3(1, 2, 3)), Vec3(1, 2, 3));
    SaveSystemManager::SaveField("moneyCount", 99);
    SaveSystemManager::SaveField("flag", true);
    SaveSystemManager::SaveField("name", "hunter");
    SaveSystemManager::SaveField("pos", Vec3(4, 5, 6));
    SaveSystemManager::saveSystemEnabled = true;
    // These reads go straight to the store and show that the four saves above changed nothing: the
    // old 40 and 9 are intact and no new key has appeared.
    EXPECT_EQ(store().GetInt("moneyCount", 0), 40);
    EXPECT_FALSE(store().HasKey("flag"));
    EXPECT_FALSE(store().HasKey("name"));
    EXPECT_FLOAT_EQ(store().GetFloat("pos_y", 0), 9);
    EXPECT_FALSE(store().HasKey("pos_x"));
}

TEST_F(SaveFields, EachTypeReadsBackAsWritten) {
    SaveSystemManager::SaveField("level", 3);
    SaveSystemManager::SaveField("capacity", 12.5f);
    SaveSystemManager::SaveField("name", std::string("Bridge"));
    SaveSystemManager::SaveField("unlocked", true);
    EXPECT_EQ(SaveSystemManager::LoadField("level", 0), 3);
    EXPECT_FLOAT_EQ(SaveSystemManager::LoadField("capacity", 0.0f), 12.5f);
    // C++ converts a string literal to bool more readily than to std::string, so this also shows
    // that a literal default is taken as text and not as a bool.
    EXPECT_EQ(SaveSystemManager::LoadField("name", ""), "Bridge");
    EXPECT_TRUE(SaveSystemManager::LoadField("unlocked", false));
    // A bool is an int 1/0 in the store: any stored int other than 0 reads as true.
    EXPECT_EQ(store().GetInt("unlocked", -1), 1);
    store().SetInt("five", 5);
    store().SetInt("zero", 0);
    EXPECT_TRUE(SaveSystemManager::LoadField("five", false));
    EXPECT_FALSE(SaveSystemManager::LoadField("zero", true));
    // Absent keys give the caller's default, bools included.
    EXPECT_EQ(SaveSystemManager::LoadField("absent", -1), -1);
    EXPECT_TRUE(SaveSystemManager::LoadField("absent", true));
    EXPECT_EQ(SaveSystemManager::LoadField("absent", "none"), "none");
    EXPECT_TRUE(Errors().empty());
}

TEST_F(SaveFields, UnsupportedTypesAreRefusedWithTheirErrorLines) {
    // A plain 2.5 is a double and 7L is a long; only float and int are stored, with no silent
    // narrowing to them.
    SaveSystemManager::SaveField("wide", 2.5);  // double
    SaveSystemManager::SaveField("long", 7L);
    EXPECT_FALSE(store().HasKey("wide"));
    EXPECT_FALSE(store().HasKey("long"));
    store().SetFloat("stored", 4);
    // The zero value of the asked type, not the default.
    EXPECT_EQ(SaveSystemManager::LoadField("stored", 9.0), 0.0);
    EXPECT_EQ(SaveSystemManager::LoadField("stored", 9L), 0L);
    // One line for each refused call, in call order: two saves, then two loads.
    EXPECT_EQ(Errors(),
              (std::vector<std::string>{"[SAVE] - Incorrect Data Type!", "[SAVE] - Incorrect Data Type!",
                                        "[LOAD] - Incorrect Data Type!", "[LOAD] - Incorrect Data Type!"}));
}

TEST_F(SaveFields, VectorsTakeOneSuffixedFloatPerComponent) {
    SaveSystemManager::SaveField("spot", Vec3(1, 2, 3));
    EXPECT_FLOAT_EQ(store().GetFloat("spot_x", 0), 1);
    EXPECT_FLOAT_EQ(store().GetFloat("spot_y", 0), 2);
    EXPECT_FLOAT_EQ(store().GetFloat("spot_z", 0), 3);
    EXPECT_FALSE(store().HasKey("spot"));

    // With half_y absent, each component falls back by itself: x and z come from the store and y
    // keeps the default's -2.
    store().SetFloat("half_x", 4);
    store().SetFloat("half_z", 6);
    EXPECT_EQ(SaveSystemManager::LoadField("half", Vec3(-1, -2, -3)), Vec3(4, -2, 6));

    // A Vec2 writes only the _x and _y keys, so no _z entry may appear.
    SaveSystemManager::SaveField("flat", Vec2(7, 8));
    EXPECT_FALSE(store().HasKey("flat"));
    EXPECT_FALSE(store().HasKey("flat_z"));
    EXPECT_EQ(SaveSystemManager::LoadField("flat", Vec2(0, 0)), Vec2(7, 8));
    // The key alone is another entry: an int under "flat" leaves the vector as it was.
    SaveSystemManager::SaveField("flat", 5);
    EXPECT_EQ(SaveSystemManager::LoadField("flat", Vec2(0, 0)), Vec2(7, 8));
}

// Each stored key has its valid values; anything else in the store is logged once and the
// caller's default is used.
TEST_F(SaveFields, RestoredValuesOutsideTheirRangeGiveTheDefault) {
    const float kNaN = std::numeric_limits<float>::quiet_NaN();
    const float kInf = std::numeric_limits<float>::infinity();
    struct IntCase {
        const char* key;
        int stored;
        bool kept;
        const char* warning;  // when not kept
    };
    // Pairs on either side of a limit show that both ends belong to the range: 11 is kept and 12
    // refused for the tutorial index, -1 is kept and -5 refused for the upgrade index. A key
    // without a range of its own keeps any int, here -5.
    const IntCase ints[] = {
        {"moneyCount", -50, false, "Saved \"moneyCount\" is -50, outside 0 to 2147483647; using 7 instead"},
        {"moneyCount", 2147483647, true, ""},
        {"levelIndex", -5, false, "Saved \"levelIndex\" is -5, outside 0 to 1000; using 7 instead"},
        {"levelIndex", 1001, false, "Saved \"levelIndex\" is 1001, outside 0 to 1000; using 7 instead"},
        {"levelIndex", 3, true, ""},
        {"unlockLevelIndex", -1, false,
         "Saved \"unlockLevelIndex\" is -1, outside 0 to 1000; using 7 instead"},
        {"MoneyCountExchange", 2000000000, false,
         "Saved \"MoneyCountExchange\" is 2000000000, outside 0 to 10000; using 7 instead"},
        {"MoneyCountExchange", 10000, true, ""},
        {"activeTutorialIndex", 12, false,
         "Saved \"activeTutorialIndex\" is 12, outside 0 to 11; using 7 instead"},
        {"activeTutorialIndex", 11, true, ""},
        {"DamageupgradeIndex", -5, false,
         "Saved \"DamageupgradeIndex\" is -5, outside -1 to 1000; using 7 instead"},
        {"DamageupgradeIndex", -1, true, ""},
        {"Bridge 2constructionHaveItems", -10, false,
         "Saved \"Bridge 2constructionHaveItems\" is -10, outside 0 to 2147483647; using 7 instead"},
        {"a key of no range", -5, true, ""},
    };
    for (const IntCase& c : ints) {
        SCOPED_TRACE(std::string(c.key) + " = " + std::to_string(c.stored));
        // Clearing per row lets each one check its own warning. Rows that reuse a key with another
        // bad value, such as levelIndex at -5 and then 1001, expect a new warning, so being logged
        // before does not silence the key for good.
        log.Clear();
        store().SetInt(c.key, c.stored);
        EXPECT_EQ(SaveSystemManager::LoadField(c.key, 7), c.kept ? c.stored : 7);
        EXPECT_EQ(Warnings(), c.kept ? std::vector<std::string>{} : std::vector<std::string>{c.warning});
    }
    struct FloatCase {
        const char* key;
        float stored;
        bool kept;
        const char* warning;
    };
    // A float has to be finite even when its key has no range; the warning then names no limits.
    // NaN needs its own row because comparing it with either limit is false.
    const FloatCase floats[] = {
        {"maxCapacity", -3, false, "Saved \"maxCapacity\" is -3, outside 0 to 1000000; using 10 instead"},
        {"maxCapacity", kNaN, false, "Saved \"maxCapacity\" is NaN, outside 0 to 1000000; using 10 instead"},
        {"maxCapacity", 1e7f, false,
         "Saved \"maxCapacity\" is 10000000, outside 0 to 1000000; using 10 instead"},
        {"maxCapacity", 25.5f, true, ""},
        {"damage", kInf, false, "Saved \"damage\" is infinity, outside 0 to 1000000; using 10 instead"},
        {"damage", -1, false, "Saved \"damage\" is -1, outside 0 to 1000000; using 10 instead"},
        {"damage", 0, true, ""},
        {"a float of no range", -kInf, false, "Saved \"a float of no range\" is -infinity; using 10 instead"},
        {"a float of no range", -2.5f, true, ""},
    };
    for (const FloatCase& c : floats) {
        SCOPED_TRACE(std::string(c.key) + " = " + std::to_string(c.stored));
        log.Clear();
        store().SetFloat(c.key, c.stored);
        // The NaN row is not kept, so the expected value is 10; NaN itself would never compare
        // equal.
        EXPECT_EQ(SaveSystemManager::LoadField(c.key, 10.0f), c.kept ? c.stored : 10.0f);
        EXPECT_EQ(Warnings(), c.kept ? std::vector<std::string>{} : std::vector<std::string>{c.warning});
    }
    // A caller's own range; a bool is any int; a bad value is logged once however often it is read.
    log.Clear();
    store().SetInt("RawMeat", -3);
    store().SetInt("Bridge 2unlocked", 5);
    EXPECT_EQ(SaveSystemManager::LoadField("RawMeat", 0, SaveSystemManager::kCountRange), 0);
    EXPECT_EQ(SaveSystemManager::LoadField("RawMeat", 0, SaveSystemManager::kCountRange), 0);
    // Nothing is stored under this key yet, so the default comes back without a warning.
    EXPECT_EQ(SaveSystemManager::LoadField("DamageupgradeIndex", -1, {-1, 2}), -1);
    store().SetInt("DamageupgradeIndex", 3);
    // 3 would pass the key's usual range of -1 to 1000, but the range given by the caller, -1 to
    // 2, takes its place and refuses it.
    EXPECT_EQ(SaveSystemManager::LoadField("DamageupgradeIndex", -1, {-1, 2}), -1);
    EXPECT_TRUE(SaveSystemManager::LoadField("Bridge 2unlocked", false));
    // Two lines for four bad or absent reads and one bool: RawMeat was read twice but logged once,
    // and the 5 read as a bool is not out of range.
    EXPECT_EQ(Warnings(), (std::vector<std::string>{
                              "Saved \"RawMeat\" is -3, outside 0 to 2147483647; using 0 instead",
                              "Saved \"DamageupgradeIndex\" is 3, outside -1 to 2; using -1 instead"}));
}

// Values that must change together reach the save file together or not at all.
TEST_F(SaveFields, ABatchOfSavesIsCommittedTogether) {
    TempDir dir;
    std::string path = dir.File("save.sqlite3");
    // The dying round runs first, on an empty file, so -1 proves that nothing of it was kept. Each
    // round has its own numbers, so a leftover of 10 or 90 could not pass for the finished 30 and
    // 70.
    for (bool finished : {false, true}) {
        SCOPED_TRACE(finished ? "the batch ends" : "the game dies inside the batch");
        pid_t pid = fork();
        // The test has to stop here if the fork fails, since waitpid would take -1 to mean any
        // child.
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ember::Log::SetConsoleMuted(true);
            // The child swaps the in-memory store it inherited for one on the shared file; the
            // parent's active store is not touched.
            ember::PersistentStore::SetActive(std::make_unique<ember::PersistentStore>(path));
            {
                SaveSystemManager::Batch batch;
                SaveSystemManager::SaveField("moneyCount", finished ? 30 : 10);
                SaveSystemManager::SaveField("Bridge 1constructionHaveItems", finished ? 70 : 90);
                // _exit ends the process without running destructors, so the batch is never
                // closed, just as if the game had been killed between the two saves and the
                // commit.
                if (!finished) _exit(0);
            }
            // The batch's scope has closed by now, but the store is still open and is never
            // destroyed. Values the parent finds were therefore committed by the end of the batch,
            // not by closing the store. Leaving with _exit also keeps the child from going on to
            // run the remaining tests.
            _exit(0);
        }
        int status = 0;
        // The child must be gone before the file is opened below, both so that its writes are
        // finished and because a store still held by another process would be in use.
        waitpid(pid, &status, 0);
        ember::PersistentStore store(path);
        EXPECT_EQ(store.GetInt("moneyCount", -1), finished ? 30 : -1);
        EXPECT_EQ(store.GetInt("Bridge 1constructionHaveItems", -1), finished ? 70 : -1);
    }
    SaveSystemManager::saveSystemEnabled = false;
    { SaveSystemManager::Batch switchedOff; }  // does nothing
    SaveSystemManager::saveSystemEnabled = true;
}

TEST_F(SaveFields, ClearAllEmptiesTheWholeStore) {
    SaveSystemManager::SaveField("moneyCount", 300);
    SaveSystemManager::SaveField("spot", Vec2(1, 1));
    // Written directly to the store under a key the game does not use, to show that clearing goes
    // beyond the game's own fields.
    store().SetString("not the game's", "x");
    SaveSystemManager::ClearAllData();
    EXPECT_EQ(SaveSystemManager::LoadField("moneyCount", 12), 12);
    // A vector's suffixed keys are gone too, so both components come from the default.
    EXPECT_EQ(SaveSystemManager::LoadField("spot", Vec2(3, 4)), Vec2(3, 4));
    EXPECT_FALSE(store().HasKey("not the game's"));
    EXPECT_EQ(Infos(), (std::vector<std::string>{"All Data Cleared!"}));
}

}  // namespace
