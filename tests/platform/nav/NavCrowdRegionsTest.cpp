// Each connected region of the mesh has a crowd of its own: agents on islands no bridge joins
// walk exactly as they would alone, a bridge brings them into one crowd with their routes, and
// stepping the crowds on worker threads moves every agent exactly as stepping them in turn.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "platform/nav/NavCrowd.h"
#include "platform/nav/NavIslands.h"

using namespace ember;
using ember::test::NavIslands;

namespace {

constexpr float kDt = 1.0f / 60.0f;

// A few agents on each island, each walking from one spot to another on its own island.
struct Walker {
    Vec3 from;
    Vec3 to;
};
const std::vector<Walker> kWest = {
    {{-20, 0, -6}, {-4, 0, 6}}, {{-4, 0, 6}, {-20, 0, -6}}, {{-12, 0, -8}, {-12, 0, 8}}};
const std::vector<Walker> kEast = {
    {{4, 0, -6}, {20, 0, 6}}, {{20, 0, 6}, {4, 0, -6}}, {{12, 0, 8}, {12, 0, -8}}};

std::vector<int> AddWalkers(NavCrowd& crowd, const std::vector<Walker>& walkers) {
    std::vector<int> ids;
    for (const Walker& w : walkers) {
        ids.push_back(crowd.Add({}, w.from));
        crowd.SetDestination(ids.back(), w.to);
    }
    return ids;
}

}  // namespace

TEST(NavCrowdRegions, AgentsOnSeparateIslandsWalkExactlyAsTheyWouldAlone) {
    NavIslands world;
    // Both islands in one crowd object, the west agents added between the east ones...
    NavCrowd both(world.mesh);
    both.SetWorkerThreads(0);
    std::vector<int> west, east;
    for (size_t i = 0; i < kWest.size(); ++i) {
        east.push_back(AddWalkers(both, {kEast[i]})[0]);
        west.push_back(AddWalkers(both, {kWest[i]})[0]);
    }
    // ...and each island's agents alone.
    NavCrowd westAlone(world.mesh), eastAlone(world.mesh);
    const std::vector<int> westIds = AddWalkers(westAlone, kWest), eastIds = AddWalkers(eastAlone, kEast);

    EXPECT_NE(both.RegionOf(west[0]), both.RegionOf(east[0]));
    EXPECT_EQ(both.RegionOf(west[0]), both.RegionOf(west[2]));
    EXPECT_GE(both.crowdCount(), 2);
    for (int frame = 0; frame < 600; ++frame) {
        both.Update(kDt);
        westAlone.Update(kDt);
        eastAlone.Update(kDt);
        for (size_t i = 0; i < west.size(); ++i) {
            ASSERT_EQ(both.position(west[i]), westAlone.position(westIds[i])) << "frame " << frame;
            ASSERT_EQ(both.position(east[i]), eastAlone.position(eastIds[i])) << "frame " << frame;
            ASSERT_EQ(both.yaw(east[i]), eastAlone.yaw(eastIds[i]));
            ASSERT_EQ(both.remainingDistance(west[i]), westAlone.remainingDistance(westIds[i]));
        }
    }
    for (size_t i = 0; i < west.size(); ++i) {
        EXPECT_LT(both.remainingDistance(west[i]), 0.05f);
        EXPECT_LT(both.remainingDistance(east[i]), 0.05f);
    }
}

TEST(NavCrowdRegions, BridgeJoinsTheIslandsIntoOneCrowdAndAgentsKeepTheirWay) {
    NavIslands world;
    NavCrowd crowd(world.mesh);
    // The first agent (lowest id) is on the west island, so it is the east agents that move.
    const int westLocal = crowd.Add({}, {-20, 0, 6});
    crowd.SetDestination(westLocal, {-4, 0, 6});
    const int eastLocal = crowd.Add({}, {20, 0, -6});
    crowd.SetDestination(eastLocal, {4, 0, -6});
    // Two that will cross the bridge head on, waiting at their shores for it.
    const int westCrosser = crowd.Add({}, {-8, 0, 0});
    const int eastCrosser = crowd.Add({}, {8, 0, 0.1f});
    crowd.SetDestination(westCrosser, {8, 0, 0});
    crowd.SetDestination(eastCrosser, {-8, 0, 0});
    EXPECT_EQ(crowd.pathStatus(westCrosser), NavPathStatus::Partial);
    EXPECT_NE(crowd.RegionOf(westLocal), crowd.RegionOf(eastLocal));

    for (int i = 0; i < 60; ++i) crowd.Update(kDt);
    const Vec3 eastVelocity = crowd.velocity(eastLocal);
    const float eastRemaining = crowd.remainingDistance(eastLocal);
    ASSERT_GT(glm::length(eastVelocity), 3.0f);  // under way, at full speed

    world.mesh.SetActive(NavIslands::kBridge, true);
    crowd.Update(kDt);
    EXPECT_EQ(crowd.RegionOf(westLocal), crowd.RegionOf(eastLocal));
    EXPECT_EQ(crowd.RegionOf(westCrosser), crowd.RegionOf(eastCrosser));
    // The east agent was taken over mid-walk: same speed, same way, the route still ahead.
    EXPECT_LT(glm::length(crowd.velocity(eastLocal) - eastVelocity), 0.1f);
    EXPECT_NEAR(crowd.remainingDistance(eastLocal), eastRemaining - 3.5f * kDt, 0.05f);
    EXPECT_EQ(crowd.pathStatus(eastLocal), NavPathStatus::Complete);
    EXPECT_EQ(crowd.pathStatus(eastCrosser), NavPathStatus::Complete);  // routed over the bridge

    // In one crowd the crossers see each other and pass on the bridge instead of walking through.
    float closest = 100.0f;
    for (int i = 0; i < 600; ++i) {
        crowd.Update(kDt);
        closest =
            std::min(closest, math::FlatDistance(crowd.position(westCrosser), crowd.position(eastCrosser)));
    }
    EXPECT_GT(closest, 0.8f);
    for (int id : {westLocal, eastLocal, westCrosser, eastCrosser})
        EXPECT_LT(crowd.remainingDistance(id), 0.05f);
    EXPECT_LT(math::FlatDistance(crowd.position(eastCrosser), {-8, 0, 0}), 0.05f);
    EXPECT_LT(math::FlatDistance(crowd.position(eastLocal), {4, 0, -6}), 0.05f);

    // Taking the bridge away parts them again; each walks on in its own crowd.
    world.mesh.SetActive(NavIslands::kBridge, false);
    crowd.SetDestination(eastCrosser, {-20, 0, -8});
    crowd.SetDestination(westCrosser, {20, 0, 8});
    crowd.Update(kDt);
    EXPECT_NE(crowd.RegionOf(eastCrosser), crowd.RegionOf(westCrosser));
    for (int i = 0; i < 400; ++i) crowd.Update(kDt);
    EXPECT_LT(math::FlatDistance(crowd.position(eastCrosser), {-20, 0, -8}), 0.05f);

    // A warp across the gap puts an agent in the other island's crowd, which it now walks in.
    crowd.Warp(westLocal, {12, 0, 8});
    EXPECT_EQ(crowd.RegionOf(westLocal), crowd.RegionOf(westCrosser));
    crowd.SetDestination(westLocal, {12, 0, -8});
    for (int i = 0; i < 400; ++i) crowd.Update(kDt);
    EXPECT_LT(math::FlatDistance(crowd.position(westLocal), {12, 0, -8}), 0.05f);
}

// Four islands in a row, the middle two joined by a bridge that is switched on and off while
// the agents wander; once with worker threads, once with every crowd stepped in turn.
TEST(NavCrowdRegions, WorkerThreadsMoveEveryAgentExactlyAsSteppingInTurn) {
    std::vector<NavGeometry> islands;
    for (int i = 0; i < 4; ++i)
        islands.push_back(NavGeometry::Box(i + 1, {i * 24.0f, -0.5f, 0}, {20, 1, 20}));
    NavGeometry bridge = NavGeometry::Box(9, {36, -0.25f, 0}, {6, 0.5f, 3});
    islands.push_back(bridge);

    struct Run {
        NavTileMesh mesh;
        NavCrowd crowd{mesh, 16};
        std::vector<int> ids;
        std::mt19937 rng{11};
    };
    auto start = [&](Run& run, int workers) {
        run.mesh.Bake(islands);
        run.crowd.SetWorkerThreads(workers);
        std::uniform_real_distribution<float> along(-9.0f, 9.0f);
        for (int i = 0; i < 200; ++i) {
            const Vec3 p{(i % 4) * 24.0f + along(run.rng), 0, along(run.rng)};
            run.ids.push_back(run.crowd.Add({}, p));
        }
    };
    auto frame = [](Run& run, int n) {
        std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
        if (n == 150 || n == 300) run.mesh.SetActive(9, n == 300);
        for (int id : run.ids)
            if (run.crowd.remainingDistance(id) < 0.5f)
                run.crowd.SetDestination(
                    id, run.crowd.position(id) + Vec3(unit(run.rng), 0, unit(run.rng)) * 8.0f);
        if (n % 100 == 50) run.crowd.Warp(run.ids[static_cast<size_t>(n) % run.ids.size()], {72, 0, 0});
        run.crowd.Update(kDt);
    };
    Run threaded, inline_;
    start(threaded, 3);
    start(inline_, 0);
    for (int n = 0; n < 450; ++n) {
        frame(threaded, n);
        frame(inline_, n);
        if (n == 0) {
            EXPECT_EQ(threaded.crowd.crowdCount(), 3);  // the bridge joins the middle two
        }
        for (size_t i = 0; i < threaded.ids.size(); ++i) {
            ASSERT_EQ(threaded.crowd.position(threaded.ids[i]), inline_.crowd.position(inline_.ids[i]))
                << "agent " << i << ", frame " << n;
            ASSERT_EQ(threaded.crowd.yaw(threaded.ids[i]), inline_.crowd.yaw(inline_.ids[i]));
            ASSERT_EQ(threaded.crowd.velocity(threaded.ids[i]), inline_.crowd.velocity(inline_.ids[i]));
        }
    }
    // They did walk, and across the bridge while it stood.
    int moved = 0;
    for (int id : threaded.ids) moved += threaded.crowd.velocity(id) != Vec3(0.0f);
    EXPECT_GT(moved, 100);
}
