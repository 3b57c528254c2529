#pragma once
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/SceneSingleton.h"

namespace emberwood {

// The level's orchestrator. For now it restores money, the resource counts and the level
// reached before the first frame; the level's key objects and its level-wide routines grow on
// this class.
class GameController : public ember::SceneSingleton<GameController> {
    EMBER_COMPONENT(GameController)
  public:
    int levelIndex = 0;  // highest level reached through bridges; restored from "levelIndex"
    void Start() override;

    // Restores money and the resource counts from the store and shows them.
    void SetUpGame();
};

}  // namespace emberwood
