#pragma once
// A headless world for the game's own behaviours: an in-memory save store, an analytics
// recorder, captured log lines, and scene files loaded by index like the game does.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/TypeCatalog.h"
#include "core/SaveSystemManager.h"
#include "platform/analytics/Analytics.h"
#include "platform/analytics/AnalyticsRecorder.h"
#include "platform/audio/ClipLibrary.h"
#include "platform/haptics/Device.h"
#include "platform/input/Keyboard.h"
#include "platform/log/Log.h"
#include "platform/scene/World.h"
#include "platform/sceneio/SceneFiles.h"
#include "platform/sceneio/SceneLoader.h"
#include "platform/sceneio/Settings.h"
#include "platform/storage/PersistentStore.h"

namespace emberwood::test {

inline std::string Fixture(const std::string& name) {
    return EMBER_SOURCE_DIR "/tests/fixtures/scenes/" + name;
}

// A scene the test meant to load that does not load fails the test, naming what is wrong.
inline void FailOnSceneError(const std::string& error) {
    ADD_FAILURE() << error;
}

class GameWorldFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        // The game's sounds, read while the data folder is the game's own.
        ember::ClipLibrary::Game();
        ember::RegisterAllTypes();
        std::string error;
        auto settings = ember::Settings::Load(EMBER_SOURCE_DIR "/data/settings.json", error);
        ASSERT_TRUE(settings) << error;
        ember::Settings::SetActive(*settings);
        ember::PersistentStore::SetActive(std::make_unique<ember::PersistentStore>(":memory:"));
        analytics = std::make_shared<ember::AnalyticsRecorder>();
        ember::Analytics::Install(analytics, analytics);
        ember::Keyboard::Reset();
        ember::Device::ClearVibrations();
        SaveSystemManager::saveSystemEnabled = true;
    }
    void TearDown() override {
        world.reset();
        ember::Analytics::Reset();
        ember::PersistentStore::SetActive(nullptr);
        ember::Keyboard::Reset();
        SaveSystemManager::saveSystemEnabled = true;
    }

    ember::PersistentStore& store() { return ember::PersistentStore::Active(); }

    // A fresh world whose scene list is `scenes` (fixture file names), without loading any.
    ember::World& MakeWorld(std::vector<std::string> scenes) {
        world.reset();
        world = std::make_unique<ember::World>();
        world->clock().fixedDeltaTime = 0.02f;
        std::vector<std::string> paths;
        for (const std::string& scene : scenes) paths.push_back(Fixture(scene));
        ember::SceneFiles::Attach(*world, std::move(paths), FailOnSceneError);
        return *world;
    }
    // A world holding one fixture scene, loaded and through its first frame.
    ember::World& LoadGame(const std::string& scene = "core_game.json") {
        MakeWorld({scene});
        EXPECT_TRUE(world->LoadSceneNow(0));
        Frames(1);
        return *world;
    }
    // Frames of 1/60 s, each with a fresh keyboard frame, as the app runs them.
    void Frames(int count, double realDelta = 1.0 / 60.0) {
        for (int i = 0; i < count; ++i) {
            ember::Keyboard::BeginFrame();
            world->Step(realDelta);
        }
    }
    // One frame with `key` pressed in it.
    void Press(ember::Key key) {
        ember::Keyboard::BeginFrame();
        ember::Keyboard::Press(key);
        world->Step(1.0 / 60.0);
    }
    std::vector<std::string> Infos() const { return log.Texts(ember::LogLevel::Info); }
    std::vector<std::string> Warnings() const { return log.Texts(ember::LogLevel::Warning); }
    std::vector<std::string> Errors() const { return log.Texts(ember::LogLevel::Error); }

    ember::LogCapture log;
    std::shared_ptr<ember::AnalyticsRecorder> analytics;
    std::unique_ptr<ember::World> world;
};

}  // namespace emberwood::test
