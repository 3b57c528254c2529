#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "autopilot/PathSteerer.h"

using namespace ember;
using namespace emberwood;

namespace {

// A planner that answers with a fixed route (around a wall, say) and counts the questions.
struct FixedRoute {
    NavPath route;
    int asked = 0;
    PathSteerer::Planner Planner() {
        return [this](Vec3 from, Vec3) {
            ++asked;
            NavPath p = route;
            if (!p.corners.empty()) p.corners.front() = from;
            return p;
        };
    }
};

NavPath Route(std::vector<Vec3> corners, NavPathStatus status = NavPathStatus::Complete) {
    NavPath p;
    p.status = status;
    p.corners = std::move(corners);
    return p;
}

bool Along(Vec3 way, Vec3 expected) {
    Vec3 e = expected / std::hypot(expected.x, expected.z);
    return std::fabs(way.x - e.x) < 1e-4f && std::fabs(way.z - e.z) < 1e-4f && way.y == 0;
}

// Walking the corners: first towards the bend, then past it towards the goal, then nothing.
TEST(PathSteerer, FollowsTheCornersAndStopsAtTheGoal) {
    FixedRoute planner{Route({{0, 0, 0}, {0, 0, 5}, {5, 0, 5}})};
    PathSteerer steer(planner.Planner());
    const Vec3 goal(5, 0, 5);
    EXPECT_TRUE(Along(steer.Steer({0, 0, 0}, goal, 0.3f, 0.0), {0, 0, 1}));
    EXPECT_TRUE(Along(steer.Steer({0, 0, 4.8f}, goal, 0.3f, 0.1), {5, 0, 0.2f}))
        << "the bend counts as reached";
    EXPECT_TRUE(Along(steer.Steer({2, 0, 5.5f}, goal, 0.3f, 0.2), {3, 0, -0.5f}));
    EXPECT_EQ(steer.Steer({4.8f, 0, 5}, goal, 0.3f, 0.3), Vec3(0.0f));
    EXPECT_EQ(planner.asked, 1);
}

// The route is asked for again when the goal moves off it or after a while, not every frame.
TEST(PathSteerer, PlansAgainWhenTheGoalMovesOrTheRouteAges) {
    FixedRoute planner{Route({{0, 0, 0}, {0, 0, 10}})};
    PathSteerer steer(planner.Planner());
    steer.Steer({0, 0, 0}, {0, 0, 10}, 0.3f, 0.0);
    steer.Steer({0, 0, 0.5f}, {0, 0, 10.5f}, 0.3f, 0.1);  // moved less than kGoalMoved
    EXPECT_EQ(planner.asked, 1);
    steer.Steer({0, 0, 1}, {0, 0, 12}, 0.3f, 0.2);
    EXPECT_EQ(planner.asked, 2);
    steer.Steer({0, 0, 1.5f}, {0, 0, 12}, 0.3f, 0.2 + PathSteerer::kReplanEvery);
    EXPECT_EQ(planner.asked, 3);
    steer.Forget();
    steer.Steer({0, 0, 2}, {0, 0, 12}, 0.3f, 1.3);
    EXPECT_EQ(planner.asked, 4);
}

// Off the mesh (no route) it heads straight for the goal; a partial route is walked to its end
// and then straight on.
TEST(PathSteerer, WithoutARouteHeadsStraightForTheGoal) {
    FixedRoute none{Route({}, NavPathStatus::Invalid)};
    PathSteerer straight(none.Planner());
    EXPECT_TRUE(Along(straight.Steer({1, 0, 1}, {4, 0, 5}, 0.3f, 0), {3, 0, 4}));

    FixedRoute partial{Route({{0, 0, 0}, {2, 0, 0}}, NavPathStatus::Partial)};
    PathSteerer part(partial.Planner());
    EXPECT_TRUE(Along(part.Steer({0, 0, 0}, {2, 0, 3}, 0.3f, 0), {2, 0, 3}));
}

// Pushing against something for a second without moving: a short step to one side, then on,
// the next time to the other side.
TEST(PathSteerer, StepsAsideWhenBlocked) {
    FixedRoute none{Route({}, NavPathStatus::Invalid)};
    PathSteerer steer(none.Planner());
    const Vec3 at(0, 0, 0), goal(0, 0, 5);
    EXPECT_TRUE(Along(steer.Steer(at, goal, 0.3f, 0.0), {0, 0, 1}));
    EXPECT_TRUE(Along(steer.Steer(at, goal, 0.3f, 0.5), {0, 0, 1}));
    Vec3 aside = steer.Steer(at, goal, 0.3f, PathSteerer::kBlockedAfter);
    EXPECT_NEAR(aside.z, 0, 1e-5f);
    EXPECT_NEAR(std::fabs(aside.x), 1, 1e-5f);
    EXPECT_TRUE(steer.SteppingAside(PathSteerer::kBlockedAfter + 0.1));
    double after = PathSteerer::kBlockedAfter + PathSteerer::kAsideFor;
    EXPECT_TRUE(Along(steer.Steer(at, goal, 0.3f, after), {0, 0, 1}));
    Vec3 otherSide = steer.Steer(at, goal, 0.3f, after + PathSteerer::kBlockedAfter);
    EXPECT_NEAR(otherSide.x, -aside.x, 1e-5f);
}

}  // namespace
