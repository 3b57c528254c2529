/*
 * Starts the game on a prepared store and checks what comes back: scene values where nothing is
 * stored, stored values where they are in range, scene values again with a warning where they are
 * not. Values must be stored before the scene loads, because start-up is when they are read. The
 * remaining tests cover a scene with too few upgrade records, the reload and next-scene keys, and
 * the splash delay.
 */
#include <gtest/gtest.h>

#include <limits>

#include "GameWorldFixture.h"
#include "core/GameController.h"
#include "core/GameManager.h"
#include "player/PlayerController.h"

using namespace emberwood;
using ember::Key;
using emberwood::test::GameWorldFixture;

namespace {

using GameStartUp = GameWorldFixture;

// Relies on Find passing over inactive objects, so false means either switched off or not there at
// all; a misspelt path reads as inactive.
std::vector<bool> Active(ember::World& world, std::initializer_list<const char*> paths) {
    std::vector<bool> out;
    for (const char* path : paths) {
        ember::GameObject* o = world.Find(std::string("Hunter/") + path);
        out.push_back(o != nullptr);
    }
    return out;
}

TEST_F(GameStartUp, AnEmptyStoreKeepsEverySceneValue) {
    ember::World& w = LoadGame();
    GameManager* game = GameManager::instance;
    ASSERT_NE(game, nullptr);
    ASSERT_NE(PlayerController::instance, nullptr);
    EXPECT_FLOAT_EQ(game->resourcesManager.maxCapacity, 10);
    EXPECT_FLOAT_EQ(PlayerController::instance->damage, 2);
    // Level -1 means no upgrade bought; the first bought level is 0.
    for (const UpgradeStats& upgrade : game->upgradeStats)
        EXPECT_EQ(upgrade.upgradeIndex, -1) << upgrade.name;
    EXPECT_EQ(game->resourcesManager.moneyCount, 25);
    EXPECT_EQ(game->resourcesManager.ResourceCount(1), 3);
    EXPECT_EQ(GameController::instance->levelIndex, 1);
    // Level -1 leaves the bows and ranges as the scene has them.
    EXPECT_EQ(Active(w, {"Bow_0", "Bow_1", "Bow_2", "Range_0", "Range_1", "Range_2"}),
              (std::vector<bool>{true, false, false, true, false, false}));
    EXPECT_TRUE(Errors().empty());
    // Restoring reads the store and writes nothing back.
    EXPECT_FALSE(store().HasKey("moneyCount"));
    EXPECT_FALSE(store().HasKey("maxCapacity"));
}

TEST_F(GameStartUp, StoredProgressReplacesTheSceneValues) {
    store().SetFloat("maxCapacity", 15);
    store().SetFloat("damage", 3.5f);
    // The key is the upgrade record's name followed by upgradeIndex, so renaming a record in the
    // scene cuts it off from saved levels.
    store().SetInt("DamageupgradeIndex", 2);
    store().SetInt("CapacityupgradeIndex", 0);
    store().SetInt("HunterupgradeIndex", 1);
    store().SetInt("moneyCount", 480);
    store().SetInt("CookedMeat", 7);
    store().SetInt("levelIndex", 3);
    ember::World& w = LoadGame();
    GameManager* game = GameManager::instance;
    EXPECT_FLOAT_EQ(game->resourcesManager.maxCapacity, 15);
    EXPECT_FLOAT_EQ(PlayerController::instance->damage, 3.5f);
    EXPECT_EQ(game->UpgradeLevel(GameManager::kDamageUpgrade), 2);
    EXPECT_EQ(game->UpgradeLevel(GameManager::kCapacityUpgrade), 0);
    EXPECT_EQ(game->UpgradeLevel(GameManager::kHunterUpgrade), 1);
    EXPECT_EQ(game->resourcesManager.moneyCount, 480);
    // Raw meat has no stored entry here, so it keeps the scene's count while its neighbour is
    // restored.
    EXPECT_EQ(game->resourcesManager.ResourceCount(0), 0);
    EXPECT_EQ(game->resourcesManager.ResourceCount(1), 7);
    EXPECT_EQ(GameController::instance->levelIndex, 3);
    // Only the bow of level 2; range 1 replaces range 0, range 2 is not touched.
    EXPECT_EQ(Active(w, {"Bow_0", "Bow_1", "Bow_2", "Range_0", "Range_1", "Range_2"}),
              (std::vector<bool>{false, false, true, false, true, false}));
}

// A damaged or edited save: every restored value outside its range is replaced by the scene's.
TEST_F(GameStartUp, RestoredValuesOutsideTheirRangeStartFromTheSceneValues) {
    store().SetInt("moneyCount", -50);
    store().SetInt("RawMeat", -3);
    // NaN compares false with every number, so a test such as value < 0 would let it through; the
    // restore has to reject it explicitly or by requiring the value to be in range.
    store().SetFloat("maxCapacity", std::numeric_limits<float>::quiet_NaN());
    store().SetFloat("damage", -std::numeric_limits<float>::infinity());
    store().SetInt("DamageupgradeIndex", 5);  // the list has three levels: 0 to 2
    // The one valid value among the eight. It must survive, which shows that values are judged
    // singly and a bad one does not reset the rest.
    store().SetInt("CapacityupgradeIndex", 1);
    store().SetInt("HunterupgradeIndex", -5);
    store().SetInt("levelIndex", -5);
    ember::World& w = LoadGame();
    GameManager* game = GameManager::instance;
    EXPECT_EQ(game->resourcesManager.moneyCount, 25);
    EXPECT_EQ(game->resourcesManager.ResourceCount(0), 0);
    EXPECT_FLOAT_EQ(game->resourcesManager.maxCapacity, 10);
    EXPECT_FLOAT_EQ(PlayerController::instance->damage, 2);
    EXPECT_EQ(game->UpgradeLevel(GameManager::kDamageUpgrade), -1);
    EXPECT_EQ(game->UpgradeLevel(GameManager::kCapacityUpgrade), 1);
    EXPECT_EQ(game->UpgradeLevel(GameManager::kHunterUpgrade), -1);
    EXPECT_EQ(GameController::instance->levelIndex, 1);
    // Eight values are stored and one is valid, so seven warnings: one for each value replaced.
    EXPECT_EQ(Warnings().size(), 7u);
    EXPECT_TRUE(Errors().empty());
    EXPECT_EQ(Active(w, {"Bow_0", "Bow_1", "Bow_2", "Range_0", "Range_1"}),
              (std::vector<bool>{true, false, false, true, false}));
}

TEST_F(GameStartUp, TooFewUpgradeRecordsIsAnError) {
    // No scene files are needed, as the scene is given as text below; the record count is checked
    // when the manager starts, in the frame that follows.
    MakeWorld({});
    std::string error;
    ASSERT_TRUE(ember::SceneLoader::LoadSceneText(*world, R"({"objects": [
        {"name": "GameManager", "components": [{"type": "GameManager", "upgradeStats": [{"name": "Damage"}]}]}]})",
                                                  "short.json", error))
        << error;
    Frames(1);
    EXPECT_EQ(Errors(),
              (std::vector<std::string>{
                  "GameManager: upgradeStats holds 1 records; the game needs three (shot damage, carrying "
                  "capacity, helper hunters)"}));
    // The helper record would be the third of a list holding one. The lookup must answer -1, as
    // for an upgrade not bought, and not read past the end.
    EXPECT_EQ(GameManager::instance->UpgradeLevel(GameManager::kHunterUpgrade), -1);
}

TEST_F(GameStartUp, KeysReloadOrSwitchScenesAndReadTheStoreAgain) {
    // The same scene is listed twice so that K has a next scene to go to while the checks stay the
    // same; the object ids tell the two loads apart.
    MakeWorld({"core_game.json", "core_game.json"});
    ASSERT_TRUE(world->LoadSceneNow(0));
    Frames(1);
    ember::ObjectId first = GameManager::instance->Id();

    // Written while the scene runs; the new value is expected after R, which shows that a reload
    // reads the store again.
    store().SetFloat("maxCapacity", 22);
    Press(Key::R);
    Frames(1);
    EXPECT_NE(GameManager::instance->Id(), first);
    EXPECT_EQ(world->activeSceneIndex(), 0);
    EXPECT_FLOAT_EQ(GameManager::instance->resourcesManager.maxCapacity, 22);

    Press(Key::K);
    EXPECT_EQ(world->activeSceneIndex(), 1);
    ember::ObjectId second = GameManager::instance->Id();
    Frames(1);
    // K on the last scene is refused; the run goes on.
    Press(Key::K);
    EXPECT_EQ(world->activeSceneIndex(), 1);
    // The same id shows that the refused key left the running scene alone, and the clear failure
    // flag that it does not count as a failed load.
    EXPECT_EQ(GameManager::instance->Id(), second);
    EXPECT_FALSE(world->sceneLoadFailed());
    EXPECT_EQ(Warnings(), (std::vector<std::string>{"GameManager: the scene list has no scene 2"}));

    Press(Key::L);
    EXPECT_EQ(world->activeSceneIndex(), 1);
    EXPECT_NE(GameManager::instance->Id(), second);
}

TEST_F(GameStartUp, TheSplashWaitsOneSecondOfRealTimeAtAnyTimeScale) {
    for (float scale : {1.0f, 0.0f, 0.25f, 4.0f}) {
        MakeWorld({"core_startup.json", "core_game.json"});
        // Set before the load so that the splash runs under this scale from its first frame. A
        // timer on scaled time would not fire at 0 and would fire after about 15 frames at 4.
        world->clock().timeScale = scale;
        ASSERT_TRUE(world->LoadSceneNow(0));
        Frames(60);
        EXPECT_EQ(world->activeSceneIndex(), 0) << "time scale " << scale;
        EXPECT_EQ(world->targetFrameRate, 60);
        // Sixty frames make up the second and the next one performs the switch, at whichever
        // scale.
        Frames(1);
        EXPECT_EQ(world->activeSceneIndex(), 1) << "time scale " << scale;
        EXPECT_NE(GameManager::instance, nullptr);
    }
}

}  // namespace
