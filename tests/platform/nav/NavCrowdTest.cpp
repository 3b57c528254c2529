#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/nav/NavCrowd.h"
#include "platform/nav/NavIslands.h"

using namespace ember;
using ember::test::NavIslands;

namespace {

constexpr float kDt = 1.0f / 60.0f;

struct CrowdOnIslands : ::testing::Test {
    NavIslands world;
    NavCrowd crowd{world.mesh};

    // Steps the crowd for `seconds`, calling `each` after every step.
    template <typename F>
    void Run(float seconds, F each) {
        for (int i = 0; i < static_cast<int>(seconds / kDt); ++i) {
            crowd.Update(kDt);
            each();
        }
    }
    void Run(float seconds) {
        Run(seconds, [] {});
    }
};

}  // namespace

TEST_F(CrowdOnIslands, AgentCannotReachTheFarIslandUntilTheBridgeIsBuilt) {
    const int id = crowd.Add({}, {-10, 0, 0});
    const Vec3 target{10, 0, 0};
    EXPECT_TRUE(crowd.SetDestination(id, target));
    EXPECT_EQ(crowd.pathStatus(id), NavPathStatus::Partial);

    float furthestEast = -100.0f;
    Run(8.0f, [&] { furthestEast = std::max(furthestEast, crowd.position(id).x); });
    EXPECT_LT(furthestEast, NavIslands::kGapWest);
    EXPECT_GT(furthestEast, NavIslands::kGapWest - 1.0f);  // it went as far as the shore
    EXPECT_LT(crowd.remainingDistance(id), 0.05f);         // the end of what it can reach
    EXPECT_EQ(crowd.pathStatus(id), NavPathStatus::Partial);

    world.mesh.SetActive(NavIslands::kBridge, true);
    Run(8.0f);
    EXPECT_EQ(crowd.pathStatus(id), NavPathStatus::Complete);
    EXPECT_LT(math::FlatDistance(crowd.position(id), target), 0.05f);
    EXPECT_EQ(crowd.remainingDistance(id), 0.0f);
}

TEST_F(CrowdOnIslands, RemainingDistanceFallsWithinStoppingDistanceAndStays) {
    for (float stopping : {0.0f, 0.5f, 2.0f}) {
        SCOPED_TRACE(stopping);
        NavAgentParams p;
        p.stoppingDistance = stopping;
        const int id = crowd.Add(p, {-18, 0, -4});
        EXPECT_EQ(crowd.remainingDistance(id), 0.0f);  // no destination yet
        const Vec3 target{-6, 0, 4};
        crowd.SetDestination(id, target);
        EXPECT_NEAR(crowd.remainingDistance(id), math::FlatDistance({-18, 0, -4}, target), 0.2f);

        float last = crowd.remainingDistance(id);
        float arrivedAt = -1.0f, t = 0.0f;
        Run(10.0f, [&] {
            t += kDt;
            const float r = crowd.remainingDistance(id);
            EXPECT_LE(r, last + 0.01f);  // never grows on open ground
            EXPECT_LE(glm::length(crowd.velocity(id)), p.speed + 1e-3f);
            last = r;
            if (arrivedAt < 0 && r <= stopping) arrivedAt = t;
            if (arrivedAt >= 0) {
                EXPECT_LE(r, stopping);
            }
        });
        // Fifteen metres at 3.5 m/s with time to speed up and brake.
        EXPECT_GT(arrivedAt, 0.0f);
        EXPECT_LT(arrivedAt, 6.0f);
        EXPECT_EQ(glm::length(crowd.velocity(id)), 0.0f);
        if (stopping == 0.0f) {
            EXPECT_EQ(crowd.remainingDistance(id), 0.0f);
        }
        EXPECT_NEAR(math::FlatDistance(crowd.position(id), target), stopping, stopping * 0.25f + 0.05f);
        crowd.Remove(id);
    }
}

TEST_F(CrowdOnIslands, StoppedAgentStaysPutUntilReleased) {
    const int id = crowd.Add({}, {-15, 0, 0});
    crowd.SetDestination(id, {-5, 0, 0});
    crowd.SetStopped(id, true);
    const Vec3 start = crowd.position(id);
    // Another agent walks right through where it stands.
    const int walker = crowd.Add({}, {-19, 0, 0});
    crowd.SetDestination(walker, {-11, 0, 0});
    Run(4.0f, [&] { EXPECT_EQ(crowd.position(id), start); });
    EXPECT_LT(crowd.remainingDistance(walker), 0.05f);

    // Stopping mid-walk brakes, then holds still; the destination is kept for later.
    crowd.SetStopped(id, false);
    Run(1.0f);
    crowd.SetStopped(id, true);
    Run(1.0f);
    const Vec3 halted = crowd.position(id);
    EXPECT_GT(halted.x, start.x + 1.0f);
    Run(2.0f, [&] { EXPECT_EQ(crowd.position(id), halted); });
    crowd.SetStopped(id, false);
    Run(6.0f);
    EXPECT_EQ(crowd.remainingDistance(id), 0.0f);
}

TEST_F(CrowdOnIslands, AgentsWalkingHeadOnPassEachOther) {
    const int a = crowd.Add({}, {-20, 0, 0});
    const int b = crowd.Add({}, {-4, 0, 0.2f});
    crowd.SetDestination(a, {-4, 0, 0});
    crowd.SetDestination(b, {-20, 0, 0});
    float closest = 100.0f;
    Run(10.0f,
        [&] { closest = std::min(closest, math::FlatDistance(crowd.position(a), crowd.position(b))); });
    EXPECT_GT(closest, 0.8f);  // two half-metre radii, allowing a little squeeze
    EXPECT_LT(crowd.remainingDistance(a), 0.05f);
    EXPECT_LT(crowd.remainingDistance(b), 0.05f);
}

TEST_F(CrowdOnIslands, AgentTurnsTowardItsWayAtItsAngularSpeed) {
    NavAgentParams p;
    p.angularSpeed = 90.0f;
    const int id = crowd.Add(p, {-15, 0, 0}, 0.0f);  // facing +z
    crowd.SetDestination(id, {-5, 0, 0});            // the way is +x
    float last = crowd.yaw(id);
    Run(2.0f, [&] {
        EXPECT_LE(std::abs(math::DeltaAngle(last, crowd.yaw(id))), 90.0f * kDt + 1e-3f);
        last = crowd.yaw(id);
    });
    EXPECT_NEAR(crowd.yaw(id), 90.0f, 2.0f);
}

TEST_F(CrowdOnIslands, AgentOffTheMeshWaitsForGroundToAppear) {
    const Vec3 far{40, 0, 0};
    const int id = crowd.Add({}, far);
    EXPECT_FALSE(crowd.isOnNavMesh(id));
    EXPECT_FALSE(crowd.SetDestination(id, {45, 0, 0}));
    Run(1.0f);
    EXPECT_EQ(crowd.position(id), far);
    EXPECT_EQ(crowd.remainingDistance(id), 0.0f);

    world.mesh.Add(NavGeometry::Box(9, {45, -0.5f, 0}, {16, 1, 8}));
    Run(4.0f);
    EXPECT_TRUE(crowd.isOnNavMesh(id));
    EXPECT_LT(math::FlatDistance(crowd.position(id), {45, 0, 0}), 0.05f);
}

TEST_F(CrowdOnIslands, WarpMovesAnAgentAndKeepsItsDestination) {
    const int id = crowd.Add({}, {-15, 0, 0});
    crowd.SetDestination(id, {-15, 0, 6});
    crowd.Warp(id, {12, 0, 0});
    EXPECT_NEAR(crowd.position(id).x, 12.0f, 1e-3f);
    EXPECT_EQ(crowd.pathStatus(id), NavPathStatus::Partial);  // now across the gap
    crowd.ResetPath(id);
    EXPECT_EQ(crowd.remainingDistance(id), 0.0f);
    EXPECT_FALSE(crowd.hasPath(id));
}

TEST_F(CrowdOnIslands, CrowdGrowsPastItsFirstSizeKeepingEveryAgent) {
    std::vector<int> ids;
    std::vector<float> remaining;
    const Vec3 target{-12, 0, 0};
    for (int i = 0; i < 100; ++i) {
        ids.push_back(crowd.Add({}, {-20.0f + (i % 10) * 1.5f, 0, -8.0f + (i / 10) * 1.5f}));
        crowd.SetDestination(ids.back(), target);
        remaining.push_back(crowd.remainingDistance(ids.back()));
    }
    EXPECT_EQ(crowd.count(), 100);
    for (int i = 0; i < 100; ++i) {
        EXPECT_TRUE(crowd.isOnNavMesh(ids[i]));
        EXPECT_TRUE(crowd.hasPath(ids[i]));
        EXPECT_NEAR(crowd.position(ids[i]).x, -20.0f + (i % 10) * 1.5f, 1e-3f);
    }
    crowd.Remove(ids[5]);
    EXPECT_FALSE(crowd.Contains(ids[5]));
    EXPECT_EQ(crowd.count(), 99);
    // Their routes came along: one step on, each has about as far to go as before.
    Run(kDt);
    for (int i = 0; i < 100; ++i) {
        if (i == 5) continue;
        EXPECT_NEAR(crowd.remainingDistance(ids[i]), remaining[static_cast<size_t>(i)], 0.1f) << i;
    }
    Run(1.0f);
}

// A follower is handed its target's place every step, as a helper following the hunter is. The
// target walks a little way on the agent's island, off the mesh, along the island the agent
// cannot reach, waits there and comes back. On the agent's island the route after every call
// is as long as a search from scratch finds; while the target is off the mesh there is none;
// across the water the route falls short, and once the target waits the follower stands where
// a search from scratch ends, at the shore; and it ends where its target stops.
TEST_F(CrowdOnIslands, FollowerHandedItsMovingTargetEveryStepKeepsAnUpToDateRoute) {
    const int id = crowd.Add({}, {-18, 0, -4});
    struct Waypoint {
        Vec3 at;
        int wait = 0;  // frames
    };
    const std::vector<Waypoint> waypoints = {{{-6, 0, 4}}, {{-16, 0, 8}}, {{-16, 0, 14}},    {{-6, 0, 0}},
                                             {{8, 0, 0}},  {{8, 0, 8}},   {{8, 0, -6}, 180}, {{-10, 0, -5}}};
    constexpr float kTargetSpeed = 3.0f;
    Vec3 target = waypoints[0].at;
    size_t next = 1;
    int waited = 0, complete = 0, partial = 0, none = 0;
    for (int frame = 0; frame < 2400; ++frame) {
        if (next < waypoints.size()) {
            const Vec3 to = waypoints[next].at - target;
            const float step = kTargetSpeed * kDt;
            if (glm::length(to) > step) {
                target += to * (step / glm::length(to));
            } else {
                target = waypoints[next].at;
                if (waited++ == waypoints[next].wait) {
                    ++next;
                    waited = 0;
                }
            }
        }
        const bool routed = crowd.SetDestination(id, target);
        const bool onWest = target.x < NavIslands::kGapWest - 0.5f && std::abs(target.z) < 9.5f;
        if (onWest) {
            ASSERT_TRUE(routed) << "frame " << frame;
            ASSERT_EQ(crowd.pathStatus(id), NavPathStatus::Complete) << "frame " << frame;
            const NavPath fresh = world.mesh.CalculatePath(crowd.position(id), target, -1);
            ASSERT_NEAR(crowd.remainingDistance(id), fresh.Length(), 0.25f) << "frame " << frame;
            ++complete;
        } else if (target.z > 12.5f) {
            ASSERT_FALSE(routed) << "frame " << frame;
            ASSERT_FALSE(crowd.hasPath(id)) << "frame " << frame;
            ++none;
        } else if (target.x > NavIslands::kGapEast + 0.5f) {
            ASSERT_EQ(crowd.pathStatus(id), NavPathStatus::Partial) << "frame " << frame;
            ++partial;
            if (waited == waypoints[next].wait && waited > 0) {
                const NavPath fresh = world.mesh.CalculatePath(crowd.position(id), target, -1);
                EXPECT_LT(math::FlatDistance(crowd.position(id), fresh.corners.back()), 0.1f);
                EXPECT_LT(crowd.remainingDistance(id), 0.05f);
                EXPECT_LT(crowd.position(id).x, NavIslands::kGapWest);
                EXPECT_GT(crowd.position(id).x, NavIslands::kGapWest - 1.0f);
            }
        }
        crowd.Update(kDt);
    }
    EXPECT_GT(complete, 600);
    EXPECT_GT(partial, 400);
    EXPECT_GT(none, 20);
    EXPECT_LT(math::FlatDistance(crowd.position(id), waypoints.back().at), 0.05f);
    EXPECT_EQ(crowd.remainingDistance(id), 0.0f);
}

// Round by a far bridge the route turns four times: its whole length is still ahead. A
// destination set again, to the same spot, once a shorter way has opened takes the new way,
// even before a step has looked at the change.
TEST_F(CrowdOnIslands, DestinationSetAgainAfterTheMeshChangedTakesTheNewWay) {
    world.mesh.Add(NavGeometry::Box(4, {0, -0.25f, 8}, {6, 0.5f, 3}));  // a far bridge
    const int id = crowd.Add({}, {-15, 0, -8});
    const Vec3 target{15, 0, -8};
    ASSERT_TRUE(crowd.SetDestination(id, target));
    ASSERT_EQ(crowd.pathStatus(id), NavPathStatus::Complete);
    const float roundabout = world.mesh.CalculatePath(crowd.position(id), target, -1).Length();
    EXPECT_NEAR(crowd.remainingDistance(id), roundabout, 0.25f);

    world.mesh.SetActive(NavIslands::kBridge, true);
    ASSERT_TRUE(crowd.SetDestination(id, target));
    const float shortcut = world.mesh.CalculatePath(crowd.position(id), target, -1).Length();
    EXPECT_LT(shortcut, roundabout - 5.0f);
    EXPECT_NEAR(crowd.remainingDistance(id), shortcut, 0.25f);
}
