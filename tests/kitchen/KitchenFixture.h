/*
 * Gives kitchen tests a loaded camp scene, short ways to reach its grill, counter and hunter, and
 * the means to fill their piles. LoadCamp has to run first, as the accessors dereference objects
 * and singletons that the scene brings. Put then makes meat through NewPiece and hands it to a
 * pile, and Seconds runs frames so the game can act on it.
 */
#pragma once
// The camp fixture scene (tests/fixtures/scenes/kitchen_camp.json): the game's grill, counter
// and queue with quick tuning, and a hunter whose stacks tests fill with meat directly.
#include <gtest/gtest.h>

#include <string>

#include "carrying/Resource.h"
#include "carrying/Stacker.h"
#include "core/GameManager.h"
#include "core/GameWorldFixture.h"
#include "core/TutorialProgress.h"
#include "kitchen/CampShowcase.h"
#include "kitchen/Cooking.h"
#include "kitchen/ExchangeBuilding.h"
#include "kitchen/OrderArea.h"
#include "player/PlayerController.h"

namespace emberwood::test {

class KitchenFixture : public GameWorldFixture {
  protected:
    void TearDown() override {
        TutorialProgress::Install(nullptr, nullptr);
        GameWorldFixture::TearDown();
    }
    void LoadCamp() { LoadGame("kitchen_camp.json"); }

    ember::GameObject& Object(const std::string& path) const {
        ember::GameObject* o = world->Find(path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    Cooking& Grill() const { return *Object("Grill").GetComponent<Cooking>(); }
    ExchangeBuilding& Counter() const { return *Object("Counter").GetComponent<ExchangeBuilding>(); }
    PlayerController& Hunter() const { return *PlayerController::instance; }
    ResourcesManager& Resources() const { return GameManager::instance->resourcesManager; }
    GameManager& Manager() const { return *GameManager::instance; }
    static int Count(const Stacker& pile) { return pile.collector->transform().childCount(); }
    int Back() const { return Count(*Hunter().stacker); }
    int Hands() const { return Count(*Hunter().burgirStacker); }

    // Clones the meat prefab held by the scene's Showcase root, so that object must be in the
    // loaded scene.
    ember::GameObject* NewPiece(int resourceIndex = 0) {
        ember::GameObject* showcase = nullptr;
        for (ember::GameObject* root : world->Roots())
            if (root->name == "Showcase") showcase = root;
        const ember::GameObject* prefab = showcase->GetComponent<CampShowcase>()->meatPrefab.Get();
        ember::GameObject* piece = world->Instantiate(*prefab);
        piece->GetComponent<Resource>()->resourceIndex = resourceIndex;
        piece->GetComponent<Resource>()->pickedUp = true;
        return piece;
    }
    // `count` pieces straight onto `pile`, counted into `resourceIndex` when `counted`.
    void Put(Stacker& pile, int count, int resourceIndex, bool counted = true) {
        for (int i = 0; i < count; ++i) {
            pile.ReceiveItem(NewPiece(resourceIndex), false);
            // The pile and the resource total are separate: with `counted` false, only the pile is
            // filled here.
            if (counted) Resources().UpdateResourceCount(1, resourceIndex);
        }
    }
    // Rounds to the nearest whole frame at 60 a second: 0.15 s is 9 frames. Without the added
    // half, a product just below a whole number would lose a frame.
    void Seconds(double seconds) { Frames(static_cast<int>(seconds * 60.0 + 0.5)); }
};

}  // namespace emberwood::test
