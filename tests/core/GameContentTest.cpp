/*
 * Runs the game's own scene files and checks them as shipped. SetUp builds a world from the scene
 * list in the settings; a test then loads a scene by index, steps frames, and reads the results
 * from the singletons, the log and the warning list. The singletons are bound by loading, so they
 * are read after frames have run. One test also reads the scene JSON directly, because a value
 * filled in by a code default looks the same as a given one once it is loaded.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "GameWorldFixture.h"
#include "analytics/ZarpoEventsManager.h"
#include "core/GameController.h"
#include "core/GameManager.h"
#include "core/UIController.h"
#include "platform/render/ParticleEffect.h"
#include "player/PlayerController.h"

using namespace emberwood;
using emberwood::test::GameWorldFixture;

namespace {

// The game's own scenes, loaded by index from the scene list as the game does.
class GameContent : public GameWorldFixture {
  protected:
    // The variable is cleared first, so that the base fixture and the scene list both run without
    // it. The world is then replaced, which is why this must come after the base SetUp: scene
    // indices now refer to the settings' list.
    void SetUp() override {
        unsetenv("EMBER_DATA");
        GameWorldFixture::SetUp();
        world = std::make_unique<ember::World>();
        ember::SceneFiles::Attach(*world, ember::SceneFiles::SettingsScenes(), test::FailOnSceneError);
    }
    // Parses with exceptions on and comments ignored, so a commented scene file is accepted. A
    // file that cannot be opened yields empty text, which is not valid JSON, so the parse throws
    // instead of handing an empty document to the checks.
    static ember::Json SceneJson(const std::string& file) {
        std::ifstream in(ember::DataPath(file));
        std::stringstream text;
        text << in.rdbuf();
        return ember::Json::parse(text.str(), nullptr, true, true);
    }
};

TEST_F(GameContent, TheStartUpSceneHandsOverToTheGameSceneAfterOneSecond) {
    ASSERT_EQ(ember::Settings::Active().scenes[0], "scenes/startup.json");
    ASSERT_EQ(ember::Settings::Active().scenes[1], "scenes/game.json");
    ASSERT_TRUE(world->LoadSceneNow(0));
    // Brackets the hand-over: after 60 frames, one second, the start-up scene must still be
    // active, and two more frames must be enough to finish the switch.
    Frames(60);
    EXPECT_EQ(world->activeSceneIndex(), 0);
    EXPECT_EQ(log.Count("[ZarpoAnalitycs] - GameplayStarted Event Called!"), 1);
    Frames(2);
    EXPECT_EQ(world->activeSceneIndex(), 1);
    ASSERT_NE(GameManager::instance, nullptr);
    ASSERT_NE(GameController::instance, nullptr);
    ASSERT_NE(PlayerController::instance, nullptr);
    ASSERT_NE(ZarpoEventsManager::instance, nullptr);
    EXPECT_TRUE(ZarpoEventsManager::instance->playtimeProgressionStarted);
    EXPECT_TRUE(GameManager::instance->audioManager.sounds[0].source->isPlaying());  // the theme
    // The HUD shows the money and hides the empty meat counters.
    ASSERT_NE(UIController::instance, nullptr);
    InGamePanel* hud = UIController::instance->inGamePanel.Get();
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(hud->money_MaterialHudBox->countTxt->text, "0");
    // The size is asserted before the loop because a loop over an empty list would pass without
    // checking a box.
    ASSERT_EQ(hud->resource_MaterialHudBoxList.size(), 2u);
    for (const auto& box : hud->resource_MaterialHudBoxList) EXPECT_FALSE(box->gameObject().activeSelf());
    EXPECT_TRUE(hud->joystick);
    EXPECT_FALSE(world->Find("UI/FPS"));  // the frame-rate label is off
    EXPECT_TRUE(Warnings().empty());
    EXPECT_TRUE(Errors().empty());
}

// The names are played first and judged afterwards: a warning raised by any of these calls fails
// the test at the shared check below, not at the call itself.
TEST_F(GameContent, TheRegistriesHoldEveryNameTheGamePlays) {
    ASSERT_TRUE(world->LoadSceneNow(1));
    Frames(1);
    GameManager& game = *GameManager::instance;
    const char* sounds[] = {"theme",
                            "ArrowShoot",
                            "ArrowHIt",
                            "PlayerWalking",
                            "MeatPickup",
                            "BuildingSpawning",
                            "MoneyThrowOnBuilding",
                            "MoneyPickup",
                            "Upgrade",
                            "MeatThrowToCustomers",
                            "MeatTouchesBBQ"};
    const char* haptics[] = {"MeatPickup", "PlayerShootingArrow", "MoneyThrow", "MoneyPickUp",
                             "MeatStack",  "UpgradeClick",        "MeatDrop",   "MeatPickupHelper"};
    const char* effects[] = {"BuildingSpawn", "MoneyThrow", "PickUpMeat",  "MeatStack", "HitAnimal1",
                             "HitAnimal2",    "HitAnimal3", "DeathAnimal", "FallAnimal"};
    for (const char* name : sounds) game.audioManager.PlayAudio(name);
    for (const char* name : haptics) game.hapticManager.PlayHaptic(name);
    // Held as Refs because the objects destroy themselves later in the test. A Ref to a destroyed
    // object converts to false, which the last loop relies on; a raw pointer would dangle.
    std::vector<ember::Ref<ember::GameObject>> spawned;
    for (const char* name : effects) {
        spawned.push_back(game.VFX_Manager.SpawnVfx(name, ember::Vec3(0)));
        EXPECT_TRUE(spawned.back()) << name;
    }
    EXPECT_TRUE(Warnings().empty());
    // Walks the manager's own list and not the array above, so a registered sound that the array
    // leaves out also fails here unless something else started it.
    for (const auto& sound : game.audioManager.sounds)
        EXPECT_TRUE(sound.source->isPlaying()) << sound.name << ": its clip is missing from data/sounds";
    // Compares the whole vibration log with the eight haptic names: a name that gives no pulse, or
    // a pulse from elsewhere such as the scene's first frame, breaks the equality.
    EXPECT_EQ(ember::Device::Vibrations().size(), std::size(haptics));
    for (long long ms : ember::Device::Vibrations()) EXPECT_TRUE(ms > 0 && ms <= 60) << ms;
    // Every effect shows its particles, then removes itself.
    Frames(1);
    for (const auto& effect : spawned)
        EXPECT_TRUE(effect->GetComponent<ember::ParticleEffect>()->isPlaying());
    // With the frame before it this makes 131 frames, a little over two seconds, by which time an
    // effect must have destroyed itself.
    Frames(130);
    for (const auto& effect : spawned) EXPECT_FALSE(effect);
}

TEST_F(GameContent, EveryTuningValueAndUpgradeIsGivenInTheSceneData) {
    // Picks the manager by position, as the first component of the first object. The type check
    // that follows stops the test if the scene is reordered, before fields are looked up in the
    // wrong record.
    ember::Json manager = SceneJson("scenes/game.json")["objects"][0]["components"][0];
    ASSERT_EQ(manager["type"], "GameManager");
    // Each record lists every field of its type: nothing is left to a code default.
    std::function<void(const ember::TypeInfo&, const ember::Json&, const std::string&)> check =
        [&](const ember::TypeInfo& type, const ember::Json& value, const std::string& where) {
            // Tests only that the key is present, not its value, and does not descend into nested
            // records.
            type.ForEachField([&](const ember::FieldInfo& f) {
                EXPECT_TRUE(value.contains(f.name)) << where << "." << f.name;
            });
        };
    // Since the check stays on one level, the nested managers and the resource records need calls
    // of their own; a new nested record type has to be added here to be covered.
    check(GameManager::StaticType(), manager, "GameManager");
    check(ResourcesManager::StaticType(), manager["resourcesManager"], "resourcesManager");
    check(MovementManager::StaticType(), manager["movementManager"], "movementManager");
    check(ConstructionManager::StaticType(), manager["constructionManager"], "constructionManager");
    check(ExchangeBuildingManager::StaticType(), manager["exchangeBuildingManager"],
          "exchangeBuildingManager");
    for (const auto& stat : manager["resourcesManager"]["resourcesList"])
        check(ResourceStat::StaticType(), stat, "resourcesList");

    ASSERT_TRUE(world->LoadSceneNow(1));
    Frames(1);
    const GameManager& game = *GameManager::instance;
    ASSERT_EQ(game.upgradeStats.size(), 3u);
    // A level is a price and a value at the same index, so the two lists must be equally long.
    // Prices must strictly rise; the comparison starts at index 1, so a single price passes.
    for (const UpgradeStats& upgrade : game.upgradeStats) {
        EXPECT_FALSE(upgrade.prices.empty()) << upgrade.name;
        EXPECT_EQ(upgrade.values.size(), upgrade.prices.size()) << upgrade.name;
        for (std::size_t i = 1; i < upgrade.prices.size(); ++i)
            EXPECT_GT(upgrade.prices[i], upgrade.prices[i - 1]);
    }
    // One bow model per damage level and one range volume per helper level.
    EXPECT_EQ(PlayerController::instance->bowUpgrades.size(), game.upgradeStats[0].prices.size());
    // Record 0 is shot damage and record 2 the helper hunters. The manager finds them by position,
    // so reordering the scene's list would pair the models with the wrong prices.
    EXPECT_EQ(PlayerController::instance->ranges.size(), game.upgradeStats[2].prices.size());
    for (const auto& bow : PlayerController::instance->bowUpgrades) EXPECT_NE(bow.Get(), nullptr);
}

// R, K and L from the real game scene: every reload rebinds the singletons to the new scene's
// objects, the play-time report keeps one series, and a scene without the game's singletons
// leaves none of them pointing at the objects that were unloaded.
TEST_F(GameContent, ReloadKeysRebindTheSingletonsAndKeepOnePlayTimeSeries) {
    ASSERT_TRUE(world->LoadSceneNow(0));
    Frames(62);
    ASSERT_EQ(world->activeSceneIndex(), 1);
    // A failed ASSERT inside this lambda leaves the lambda, not the test, so later steps still
    // run; the label tells which step failed.
    auto expectLiveGameScene = [&](const char* after) {
        ASSERT_NE(GameManager::instance, nullptr) << after;
        ASSERT_NE(GameController::instance, nullptr) << after;
        ASSERT_NE(PlayerController::instance, nullptr) << after;
        ASSERT_NE(UIController::instance, nullptr) << after;
        // Catches an instance that is set but belongs to a world other than the one under test.
        EXPECT_EQ(&GameManager::instance->gameObject().world(), world.get()) << after;
        EXPECT_TRUE(GameManager::instance->audioManager.sounds[0].source->isPlaying()) << after;
        EXPECT_NE(UIController::instance->inGamePanel.Get(), nullptr) << after;
    };
    expectLiveGameScene("start");
    // The id is kept, not the pointer, because the reload destroys this manager and the comparison
    // comes afterwards.
    ember::ObjectId first = GameManager::instance->Id();

    Press(ember::Key::R);
    Frames(30);
    EXPECT_EQ(world->activeSceneIndex(), 1);
    EXPECT_NE(GameManager::instance->Id(), first);
    expectLiveGameScene("R");

    Press(ember::Key::L);
    Frames(30);
    EXPECT_EQ(world->activeSceneIndex(), 1);
    expectLiveGameScene("L");
    // One minute of frames on top of about two seconds already run. Three loads have happened by
    // now, so a series started by each load would log the first minute more than once.
    Frames(60 * 60);
    EXPECT_EQ(log.Count("[GameAnalitycs] - PlayTimeReached Event Called! Result: 1"), 1);

    Press(ember::Key::K);
    Frames(30);
    EXPECT_EQ(world->activeSceneIndex(), 2);
    EXPECT_EQ(GameManager::instance, nullptr);
    EXPECT_EQ(GameController::instance, nullptr);
    EXPECT_EQ(PlayerController::instance, nullptr);
    EXPECT_EQ(UIController::instance, nullptr);
    // The analytics manager outlives the scene that the other singletons went down with, and its
    // start event is still counted once. Roughly 63 seconds have passed in total, too few for a
    // second minute report.
    ASSERT_NE(ZarpoEventsManager::instance, nullptr);
    EXPECT_EQ(log.Count("[ZarpoAnalitycs] - GameplayStarted Event Called!"), 1);
    EXPECT_FALSE(log.Contains("Result: 2"));
    EXPECT_TRUE(Errors().empty());
}

}  // namespace
