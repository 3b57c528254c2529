// The kill run's checks on small saves written by the game's own store: each fault it must see,
// and a sound save it must pass.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "SaveAudit.h"
#include "SaveSnapshot.h"
#include "UpgradePrices.h"
#include "platform/TempDir.h"
#include "platform/log/Log.h"
#include "platform/storage/PersistentStore.h"

using namespace killrun;

namespace {

// Each test gets its own temporary folder and an audit built from a price list on disk. Tests
// write a save through the game's store, read it back as a snapshot and compare the exact text of
// the problems the audit returns.
class SaveAuditTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The leading comment line is no valid JSON, so the loader must cope with it. Damage has
        // two levels, costing 50 and 150; Hunter has one, costing 200.
        TempDir::Write(
            dir.File("scene.json"),
            "// upgrades\n{\"objects\": [{\"components\": [{\"type\": \"GameManager\", \"upgradeStats\": ["
            "{\"name\": \"Damage\", \"prices\": [50, 150]},"
            "{\"name\": \"Hunter\", \"prices\": [200]}]}]}]}");
        std::string error;
        auto prices = UpgradePrices::Load(dir.File("scene.json"), error);
        // A fatal failure here keeps the test body from running, so no test dereferences an empty
        // `audit`.
        ASSERT_TRUE(prices) << error;
        audit.emplace(std::move(*prices));
    }
    // A save holding `writes`, read back as the kill run reads it.
    SaveSnapshot Save(const std::string& name, const std::function<void(ember::PersistentStore&)>& writes) {
        const std::string path = dir.File(name);
        {
            // The inner scope destroys the store before the file is read back.
            ember::PersistentStore store(path);
            writes(store);
        }
        std::string error;
        auto snapshot = SaveSnapshot::Read(path, error);
        // This cannot be an ASSERT, which needs a function returning void. A failed read is
        // recorded and the test goes on with an empty snapshot.
        EXPECT_TRUE(snapshot) << error;
        return snapshot ? *snapshot : SaveSnapshot();
    }
    // 100 earned: 20 in hand, 30 in a bridge, 50 on the first damage level.
    static void Sound(ember::PersistentStore& s) {
        s.SetInt("moneyCount", 20);
        s.SetInt("moneyEarned", 100);
        s.SetInt("moneySpent", 50);
        s.SetInt("Bridge_EastconstructionHaveItems", 30);
        // Indexes count from 0, so 0 means the first level is owned. Its price of 50 is what
        // `moneySpent` must match.
        s.SetInt("DamageupgradeIndex", 0);
        s.SetInt("levelIndex", 1);
        s.SetInt("activeTutorialIndex", 4);
    }

    ember::LogCapture log;
    TempDir dir;
    std::optional<SaveAudit> audit;
};

TEST_F(SaveAuditTest, ASoundSavePassesAndAnEmptyOneHasNothingToAddUp) {
    EXPECT_EQ(audit->Check(nullptr, Save("sound", Sound)), std::vector<std::string>{});
    EXPECT_EQ(audit->Check(nullptr, Save("empty", [](ember::PersistentStore&) {})),
              std::vector<std::string>{});
}

TEST_F(SaveAuditTest, EachBrokenPairingIsNamed) {
    struct Case {
        const char* name;
        std::function<void(ember::PersistentStore&)> change;
        std::string problem;
    } cases[] = {
        {"payment without its money",
         [](ember::PersistentStore& s) { s.SetInt("Bridge_EastconstructionHaveItems", 35); },
         "money 20 + paid into sites 35 + spent 50 is not the money earned, 100"},
        {"cash-in without its book entry", [](ember::PersistentStore& s) { s.SetInt("moneyCount", 21); },
         "money 21 + paid into sites 30 + spent 50 is not the money earned, 100"},
        {"purchase without its level",
         [](ember::PersistentStore& s) {
             // Taking 20 from the hand and adding 20 to the spending keeps the sum right, 0 + 30 +
             // 70 = 100, so only the level check can complain.
             s.SetInt("moneyCount", 0);
             s.SetInt("moneySpent", 70);
         },
         "spent 70 but the upgrade levels stored ( Damage=0 ) cost 50"},
        {"a level past the list", [](ember::PersistentStore& s) { s.SetInt("HunterupgradeIndex", 1); },
         "\"HunterupgradeIndex\" is 1: no such level of Hunter"},
        {"spent with nothing earned",
         [](ember::PersistentStore& s) {
             // Wipes what Sound wrote, which leaves `moneySpent` as the one key in this save.
             s.DeleteAll();
             s.SetInt("moneySpent", 5);
         },
         "\"moneySpent\" is stored without \"moneyEarned\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A file for each case keeps one case's keys out of the next.
        SaveSnapshot now = Save(std::string(c.name) + ".sqlite3", [&](ember::PersistentStore& s) {
            Sound(s);
            c.change(s);
        });
        std::vector<std::string> problems = audit->Check(nullptr, now);
        // One fault must give exactly one problem, not a trail of follow-up reports. The message
        // looks at the size first because the list may be empty.
        ASSERT_EQ(problems.size(), 1u) << (problems.empty() ? "" : problems[0]);
        EXPECT_EQ(problems[0], c.problem);
    }
}

TEST_F(SaveAuditTest, WhatOnlyGrowsMustNotGoBackOrVanish) {
    SaveSnapshot before = Save("before", Sound);
    SaveSnapshot after = Save("after", [](ember::PersistentStore& s) {
        Sound(s);
        s.SetInt("levelIndex", 0);
        s.SetInt("activeTutorialIndex", 5);  // forward is fine
        s.SetInt("moneyCount", 10);          // money goes up and down
        s.SetInt("moneyEarned", 90);
        s.SetInt("Bridge_EastconstructionHaveItems", 0);
        s.SetInt("DamageupgradeIndex", -1);
        s.SetInt("moneySpent", 0);
        s.SetInt("moneyEarned", 40);
    });
    // The whole list is compared, so its order counts: keys that went back by name, then the sum,
    // 10 + 0 + 0 against 40. The level of -1 is reported only as a step back.
    EXPECT_EQ(audit->Check(&before, after),
              (std::vector<std::string>{
                  "\"Bridge_EastconstructionHaveItems\" went back from 30 to 0",
                  "\"DamageupgradeIndex\" went back from 0 to -1", "\"levelIndex\" went back from 1 to 0",
                  "\"moneyEarned\" went back from 100 to 40", "\"moneySpent\" went back from 50 to 0",
                  "money 10 + paid into sites 0 + spent 0 is not the money earned, 40"}));
    SaveSnapshot emptied = Save("emptied", [](ember::PersistentStore& s) {
        s.SetInt("moneyCount", 0);
        s.SetInt("moneyEarned", 0);
    });
    std::vector<std::string> problems = audit->Check(&before, emptied);
    // Other keys vanished too, so this looks for one entry instead of comparing the whole list.
    EXPECT_NE(std::find(problems.begin(), problems.end(), "\"levelIndex\" was 1 and is gone"),
              problems.end());
}

TEST_F(SaveAuditTest, AFileThatIsNotAStoreIsAnErrorAndDamageFailsTheIntegrityCheck) {
    TempDir::Write(dir.File("text.sqlite3"), "not a database at all, just some words in a file");
    std::string error;
    EXPECT_FALSE(SaveSnapshot::Read(dir.File("text.sqlite3"), error));
    EXPECT_NE(error.find("text.sqlite3"), std::string::npos) << error;
    EXPECT_FALSE(SaveSnapshot::Read(dir.File("missing.sqlite3"), error));
    EXPECT_NE(error.find("missing.sqlite3: cannot open"), std::string::npos) << error;

    // A store with a page scribbled over past its header still opens; SQLite's check names it.
    const std::string damaged = dir.File("damaged.sqlite3");
    {
        ember::PersistentStore store(damaged);
        // Declared after the store, so it is destroyed first, while the store still exists.
        ember::PersistentStore::Batch batch(store);
        for (int i = 0; i < 2000; ++i) store.SetInt("key number " + std::to_string(i), i);
    }
    {
        // Opens the same file again without writing, to prove it sound before the damage;
        // otherwise a later complaint would prove nothing.
        SaveSnapshot whole = Save("damaged.sqlite3", [](ember::PersistentStore&) {});
        ASSERT_EQ(whole.Integrity(), "ok");
    }
    std::string bytes = TempDir::Read(damaged);
    ASSERT_GT(bytes.size(), 5u * 4096);
    // Overwrites 584 bytes from offset 12304, well inside the size asserted above. SQLite's header
    // sits at the very start of the file and stays as it was.
    for (std::size_t i = 3 * 4096 + 16; i < 3 * 4096 + 600; ++i) bytes[i] = static_cast<char>(i * 7);
    TempDir::Write(damaged, bytes);
    auto snapshot = SaveSnapshot::Read(damaged, error);
    // Both outcomes are accepted: the read may already fail on the damage, or succeed and leave it
    // to the audit, whose first problem must then be the integrity check.
    if (snapshot) {
        std::vector<std::string> problems = audit->Check(nullptr, *snapshot);
        ASSERT_FALSE(problems.empty());
        EXPECT_EQ(problems[0].rfind("integrity check: ", 0), 0u) << problems[0];
    } else {
        EXPECT_NE(error.find("damaged.sqlite3"), std::string::npos) << error;
    }
}

}  // namespace
