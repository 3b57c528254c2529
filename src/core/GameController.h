#pragma once
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Behaviour.h"

namespace emberwood {

// The level's orchestrator. For now it restores money, the resource counts and the level
// reached before the first frame; the level's key objects and its level-wide routines grow on
// this class.
class GameController : public ember::Behaviour {
    EMBER_COMPONENT(GameController)
  public:
    static GameController* instance;

    int levelIndex = 0;  // highest level reached through bridges; restored from "levelIndex"

    ~GameController() override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Restores money and the resource counts from the store and shows them.
    void SetUpGame();
};

}  // namespace emberwood
