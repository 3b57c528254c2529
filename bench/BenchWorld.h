#pragma once
// A world for a benchmark, set up as the game sets itself up: every type registered, the
// settings and clocks of data/settings.json, an in-memory store, a quiet console, and a scene
// file loaded and through its first frame.
#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <string>

#include "app/TypeCatalog.h"
#include "platform/log/Log.h"
#include "platform/scene/World.h"
#include "platform/sceneio/SceneLoader.h"
#include "platform/sceneio/Settings.h"
#include "platform/storage/PersistentStore.h"

class BenchWorld {
  public:
    // `storeProgress` writes what the run starts from into the store before the scene loads.
    // A scene that does not load marks `state` as failed; the world is then null.
    BenchWorld(benchmark::State& state, const std::string& sceneFile = ember::DataPath("scenes/game.json"),
               const std::function<void(ember::PersistentStore&)>& storeProgress = {}) {
        ember::RegisterAllTypes();
        std::string error;
        if (auto settings = ember::Settings::Load(ember::DataPath("settings.json"), error))
            ember::Settings::SetActive(*settings);
        ember::PersistentStore::SetActive(std::make_unique<ember::PersistentStore>(":memory:"));
        if (storeProgress) storeProgress(ember::PersistentStore::Active());
        world_ = std::make_unique<ember::World>();
        world_->clock().fixedDeltaTime = ember::Settings::Active().fixedDeltaTime;
        if (!ember::SceneLoader::LoadScene(*world_, sceneFile, error)) {
            state.SkipWithError(error.c_str());
            world_.reset();
            return;
        }
        world_->Step(1.0 / 60.0);
    }
    ~BenchWorld() {
        world_.reset();
        ember::PersistentStore::SetActive(nullptr);
    }
    BenchWorld(const BenchWorld&) = delete;
    BenchWorld& operator=(const BenchWorld&) = delete;

    explicit operator bool() const { return world_ != nullptr; }
    ember::World& operator*() const { return *world_; }
    ember::World* operator->() const { return world_.get(); }

  private:
    ember::LogCapture quiet_;
    std::unique_ptr<ember::World> world_;
};
