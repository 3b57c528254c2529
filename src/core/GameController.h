#pragma once
#include <vector>

#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneSingleton.h"

namespace emberwood {

// The level's orchestrator. For now it restores money, the resource counts and the level
// reached before the first frame; the level's key objects and its level-wide routines grow on
// this class.
class GameController : public ember::SceneSingleton<GameController> {
    EMBER_COMPONENT(GameController)
  public:
    int levelIndex = 0;  // highest level reached through bridges; restored from "levelIndex"
    // Animals inside the hunter's range, in the order they came in (one entry per entry); the
    // helpers pick their targets from it.
    std::vector<ember::Ref<ember::GameObject>> animalsList;
    void Start() override;

    // Restores money and the resource counts from the store and shows them.
    void SetUpGame();
};

}  // namespace emberwood
