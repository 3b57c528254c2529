#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "building/Construction.h"
#include "carrying/Resource.h"
#include "carrying/Stacker.h"
#include "core/GameController.h"
#include "core/GameManager.h"
#include "core/GameWorldFixture.h"
#include "helpers/PlayerHelperController.h"
#include "platform/physics/Collider.h"

using namespace emberwood;
using emberwood::test::GameWorldFixture;

namespace {

class Helpers : public GameWorldFixture {
  protected:
    ember::World& Load() { return LoadGame("helpers_camp.json"); }
    PlayerHelperController& Helper(int i) {
        return *GameController::instance->playerHelpers.at(i)->GetComponent<PlayerHelperController>();
    }
    // The pieces on the meat rest pile, by name, in pile order.
    std::vector<std::string> RestPile() {
        std::vector<std::string> names;
        ember::GameObject* items = world->Find("Camp/MeatRest/Items");
        for (int i = 0; i < items->transform().childCount(); ++i)
            names.push_back(items->transform().GetChild(i)->gameObject().name);
        return names;
    }
    int RawMeat() { return GameManager::instance->resourcesManager.ResourceCount(0); }
    ember::Collider& ColliderOf(const std::string& path) {
        return *world->Find(path)->GetComponent<ember::Collider>();
    }
};

TEST_F(Helpers, HelpersUnloadOneAfterTheOtherInTheOrderOfTheList) {
    Load();
    // The second helper sits down first: it waits for the first one's stack to empty.
    Helper(1).PlaceMeat();
    Frames(30);
    EXPECT_EQ(Helper(1).CarriedCount(), 3);
    EXPECT_TRUE(RestPile().empty());
    Helper(0).PlaceMeat();
    Frames(60);
    EXPECT_EQ(Helper(0).CarriedCount(), 0);
    EXPECT_EQ(Helper(1).CarriedCount(), 0);
    EXPECT_EQ(RestPile(),
              (std::vector<std::string>{"Meat_0_0", "Meat_0_1", "Meat_1_0", "Meat_1_1", "Meat_1_2"}));
    EXPECT_EQ(RawMeat(), 0);  // the count covers meat carried by helpers; the pile is the hunter's to collect
    for (const std::string& name : RestPile())
        EXPECT_FALSE(world->Find("Camp/MeatRest/Items/" + name)->GetComponent<Resource>()->pickedUp) << name;
    // Resting, a helper picks nothing up.
    EXPECT_FALSE(world->Find("Helpers/Helper_0")->GetComponent<ember::Collider>()->enabled());

    // Sitting down again without going out first moves nothing.
    Helper(0).PlaceMeat();
    Frames(30);
    EXPECT_EQ(RestPile().size(), 5u);
    // An empty helper still lays the pile out again and moves nothing.
    Helper(2).PlaceMeat();
    Frames(30);
    EXPECT_EQ(RestPile().size(), 5u);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(Helpers, AHelperPicksUpOnlyWithinItsShareAndTheHuntersCapacity) {
    struct Case {
        int helper;       // 0 carries 2, 2 carries none
        int helperShare;  // helperCapacity
        int rawMeat;      // shared raw-meat count
        bool picked;
    };
    const Case cases[] = {
        {0, 3, 5, true},    // 2 of 3
        {1, 3, 5, false},   // 3 of 3: full
        {2, 3, 9, true},    //
        {2, 3, 10, false},  // the shared count has reached the hunter's capacity of 10
        {2, 0, 0, false},   // no share without helper slots
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("helper " + std::to_string(c.helper) + ", share " + std::to_string(c.helperShare) +
                     ", raw " + std::to_string(c.rawMeat));
        Load();
        ResourcesManager& resources = GameManager::instance->resourcesManager;
        resources.helperCapacity = c.helperShare;
        resources.resourcesList[0].resourceCount = c.rawMeat;
        Resource* piece = world->Find("Loose/Piece_0")->GetComponent<Resource>();
        Helper(c.helper).OnTriggerEnter(ColliderOf("Loose/Piece_0"));
        EXPECT_EQ(piece->pickedUp, c.picked);
    }
}

TEST_F(Helpers, AHelperWalkingOutOfASiteStopsThePayments) {
    Load();
    Construction& site = *world->Find("Bridge/Site")->GetComponent<Construction>();
    site.OnTriggerEnterConstruction();  // the hunter steps on
    Frames(30);
    const int paid = site.constructionHaveItems;
    EXPECT_GT(paid, 0);
    Helper(0).OnTriggerExit(ColliderOf("Bridge/Site"));
    Frames(60);
    EXPECT_EQ(site.constructionHaveItems, paid);
    EXPECT_EQ(GameManager::instance->resourcesManager.moneyCount, 500 - paid);
    EXPECT_FALSE(GameController::instance->IsPaying());
}

}  // namespace
