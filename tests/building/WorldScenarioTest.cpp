// The game's own scene: the first bridge paid for until it stands, the way across it open to
// the navigation mesh, and the bridge and level kept over a restart.
#include <gtest/gtest.h>

#include "building/Construction.h"
#include "core/GameController.h"
#include "core/GameManager.h"
#include "core/GameSceneFixture.h"
#include "platform/nav/NavMesh.h"
#include "platform/report/RunSummary.h"

using namespace emberwood;

namespace {

class WorldScenario : public emberwood::test::GameSceneFixture {
  protected:
    Construction* Site(const char* bridge) {
        ember::GameObject* root = world->Find(std::string("World/Bridges/") + bridge);
        if (!root) return nullptr;
        ember::Transform* site = root->transform().Find("Site");
        return site ? site->gameObject().GetComponent<Construction>() : nullptr;
    }
    ember::NavPathStatus PathToEastIsland() {
        return ember::NavMesh::CalculatePath({6, 0, 0}, {38, 0, 0}).status;
    }
};

TEST_F(WorldScenario, TheFirstBridgeIsPaidCrossedAndKeptOverARestart) {
    Construction* east = Site("Bridge_East");
    ASSERT_NE(east, nullptr);
    EXPECT_TRUE(east->unlocked);
    EXPECT_FALSE(Site("Bridge_South")->unlocked);
    EXPECT_NE(PathToEastIsland(), ember::NavPathStatus::Complete);

    GameManager::instance->resourcesManager.UpdateMoneyCount(east->constructionPrice + 15);
    while (!east->IsBuilt()) east->AddMoneyToConstruction(7, nullptr);
    Frames(60);
    EXPECT_FALSE(world->Find("World/Bridges/Bridge_East/Site"));
    EXPECT_TRUE(world->Find("World/Bridges/Bridge_East/Built"));
    EXPECT_EQ(GameManager::instance->resourcesManager.moneyCount, 15);
    // The navigation mesh was rebuilt under the deck: the island can be walked to.
    EXPECT_EQ(PathToEastIsland(), ember::NavPathStatus::Complete);
    // Level 1 opens the south bridge.
    EXPECT_TRUE(Site("Bridge_South")->unlocked);
    nlohmann::json summary;
    ember::RunSummary::Fill(summary);
    ASSERT_EQ(summary["sites"].size(), 3u);
    EXPECT_EQ(
        summary["sites"][0],
        (nlohmann::json{
            {"name", "Bridge_East"}, {"paid", 60}, {"price", 60}, {"built", true}, {"unlocked", true}}));
    EXPECT_EQ(summary["sites"][1]["unlocked"], true);
    EXPECT_EQ(summary["sites"][2]["unlocked"], false);
    EXPECT_EQ(summary["levelStored"], 1);

    ASSERT_TRUE(world->LoadSceneNow(1));
    Frames(1);
    EXPECT_TRUE(world->Find("World/Bridges/Bridge_East/Built"));
    EXPECT_FALSE(world->Find("World/Bridges/Bridge_East/Site"));
    EXPECT_EQ(store().GetInt("levelIndex", -1), 1);
    EXPECT_EQ(GameController::instance->levelIndex, 1);
    EXPECT_EQ(PathToEastIsland(), ember::NavPathStatus::Complete);
    EXPECT_TRUE(Site("Bridge_South")->unlocked);
    EXPECT_EQ(GameManager::instance->resourcesManager.moneyCount, 15);
}

}  // namespace
