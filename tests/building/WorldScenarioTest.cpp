// The game's own scene: the first bridge paid for by standing on its site until it stands, the
// way across it open to the navigation mesh, and the bridge and level kept over a restart.
#include <gtest/gtest.h>

#include <map>
#include <string>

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
    // On a first start the camp has to stand before the first bridge is offered.
    EXPECT_EQ(Site("Bridge_East"), nullptr);
    store().SetInt("CounterSiteconstructionHaveItems", 10);
    store().SetInt("GrillSiteconstructionHaveItems", 10);
    ASSERT_TRUE(world->LoadSceneNow(1));
    Frames(1);
    Construction* east = Site("Bridge_East");
    ASSERT_NE(east, nullptr);
    EXPECT_TRUE(east->unlocked);
    EXPECT_FALSE(Site("Bridge_South")->unlocked);
    EXPECT_NE(PathToEastIsland(), ember::NavPathStatus::Complete);

    // The hunter walks onto the bridge's pay spot with money enough and a little over, and
    // stays there while the payments grow until the bridge stands.
    GameManager::instance->resourcesManager.UpdateMoneyCount(east->constructionPrice + 15);
    const ember::Vec3 spot = east->gameObject().transform().position();
    ASSERT_TRUE(WalkTo(spot, 0.3f, 10)) << "the hunter did not reach the bridge's site";
    ASSERT_TRUE(WaitFor([&] { return east->IsBuilt(); }, 10))
        << "paid " << east->constructionHaveItems << " of " << east->constructionPrice;
    Frames(60);
    // The hunter, standing where the bridge appeared, was put back on the grass.
    EXPECT_LT(HunterAt().x, 12.0f);
    EXPECT_FALSE(world->Find("World/Bridges/Bridge_East/Site"));
    EXPECT_TRUE(world->Find("World/Bridges/Bridge_East/Built"));
    EXPECT_EQ(GameManager::instance->resourcesManager.moneyCount, 15);
    // The navigation mesh was rebuilt under the deck: the island can be walked to.
    EXPECT_EQ(PathToEastIsland(), ember::NavPathStatus::Complete);
    // Level 1 opens the south bridge.
    EXPECT_TRUE(Site("Bridge_South")->unlocked);
    nlohmann::json summary;
    ember::RunSummary::Fill(summary);
    // The camp's two station sites and the three bridges.
    ASSERT_EQ(summary["sites"].size(), 5u);
    std::map<std::string, nlohmann::json> sites;
    for (const nlohmann::json& site : summary["sites"]) sites[site["name"].get<std::string>()] = site;
    EXPECT_EQ(
        sites["Bridge_East"],
        (nlohmann::json{
            {"name", "Bridge_East"}, {"paid", 60}, {"price", 60}, {"built", true}, {"unlocked", true}}));
    EXPECT_EQ(sites["Bridge_South"]["unlocked"], true);
    EXPECT_EQ(sites["Bridge_West"]["unlocked"], false);
    EXPECT_EQ(sites["CounterSite"]["built"], true);
    EXPECT_EQ(summary["levelStored"], 1);
    // The level this run reports is current at once, not only after a restart.
    EXPECT_EQ(summary["levelReached"], 1);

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
