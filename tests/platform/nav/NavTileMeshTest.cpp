/*
 * Checks the tiled navigation mesh directly, without agents: sampling, path finding, local
 * rebuilds, refused geometry and debug lines. Each test makes its own mesh, either the two islands
 * with their bridge switched off or an empty one filled piece by piece, so no state passes between
 * tests. Geometry goes in through Bake, Add, SetActive or Remove, and the effect is read back
 * through SamplePosition, CalculatePath, the tile count and the log.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/log/Log.h"
#include "platform/nav/NavIslands.h"

using namespace ember;
using ember::test::NavIslands;

TEST(NavTileMesh, SamplePositionFindsTheNearestPointWithinReach) {
    NavIslands w;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        Vec3 point;
        float maxDistance;
        int areaMask;
        bool found;
        float distance;
    };
    // Walkable ground ends half a metre inside an island's edge, so the west shore lies at x =
    // -2.5. From x = -1.5 that is 1 m away, within a reach of 2; from x = 0 it is 2.5 m, beyond a
    // reach of 1.
    const Case cases[] = {
        {"on the west island", {-10, 0, 3}, 0.5f, 1, true, 0.0f},
        {"a metre above it", {-10, 1, 3}, 2.0f, 1, true, 1.0f},
        {"above it, out of reach", {-10, 3, 3}, 2.0f, 1, false, 0},
        {"in the gap, edge within reach", {-1.5f, 0, 0}, 2.0f, 1, true, 1.0f},
        {"in the gap, out of reach", {0, 0, 0}, 1.0f, 1, false, 0},
        {"far from any ground", {300, 0, 300}, 20.0f, 1, false, 0},
        {"all areas", {-10, 0, 3}, 0.5f, -1, true, 0.0f},
        {"no area in the mask", {-10, 0, 3}, 0.5f, 0, false, 0},
        {"only a non-walkable area", {-10, 0, 3}, 0.5f, 2, false, 0},
        {"negative reach", {-10, 0, 3}, -1.0f, 1, false, 0},
        {"not a number", {nan, 0, 0}, 5.0f, 1, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto hit = w.mesh.SamplePosition(c.point, c.maxDistance, c.areaMask);
        ASSERT_EQ(hit.has_value(), c.found);
        if (!hit) continue;
        EXPECT_NEAR(hit->distance, c.distance, 0.15f);
        EXPECT_NEAR(hit->position.y, 0.0f, 0.15f);
        // The distance must belong to the returned point, so this tolerance is far tighter than
        // the ones for where the ground lies.
        EXPECT_NEAR(hit->distance, math::Distance(hit->position, c.point), 1e-4f);
    }
}

TEST(NavTileMesh, BridgeRebuildsOnlyTheTilesUnderItAndJoinsTheIslands) {
    NavIslands w;
    const Vec3 west{-10, 0, 0}, east{10, 0, 0};
    EXPECT_EQ(w.mesh.CalculatePath(west, east, 1).status, NavPathStatus::Partial);
    const int tilesBefore = w.mesh.TileCount();
    const uint64_t version = w.mesh.version();

    const int rebuilt = w.mesh.SetActive(NavIslands::kBridge, true);
    EXPECT_GT(rebuilt, 0);
    // Touching fewer than half the tiles shows that the change stays local instead of baking
    // everything again.
    EXPECT_LT(rebuilt, tilesBefore / 2);
    EXPECT_GT(w.mesh.version(), version);
    // Every rebuilt tile lies within reach of the bridge's six by three metres.
    for (auto tile : w.mesh.lastRebuiltTiles()) {
        EXPECT_LE(std::abs(tile.x), 1);
        EXPECT_LE(std::abs(tile.z), 1);
    }

    NavPath path = w.mesh.CalculatePath(west, east, 1);
    ASSERT_EQ(path.status, NavPathStatus::Complete);
    // The bridge lies on the straight line from x = -10 to x = 10, so the route needs no detour.
    EXPECT_NEAR(path.Length(), 20.0f, 0.5f);
    EXPECT_TRUE(w.mesh.SamplePosition({0, 0, 0}, 0.2f, 1).has_value());

    // Switching it again changes nothing; switching it off splits the islands again.
    EXPECT_EQ(w.mesh.SetActive(NavIslands::kBridge, true), 0);
    EXPECT_EQ(w.mesh.SetActive(NavIslands::kBridge, false), rebuilt);
    EXPECT_EQ(w.mesh.CalculatePath(west, east, 1).status, NavPathStatus::Partial);
    // The nearest shore is 2.5 m from the middle, so a hit within 1 m could only be leftover
    // bridge.
    EXPECT_FALSE(w.mesh.SamplePosition({0, 0, 0}, 1.0f, 1).has_value());
    EXPECT_EQ(w.mesh.TileCount(), tilesBefore);
}

TEST(NavTileMesh, GeometryCanBeAddedMovedAndRemoved) {
    NavTileMesh mesh;
    EXPECT_FALSE(mesh.SamplePosition({0, 0, 0}, 5, 1).has_value());
    // A floor given as a triangle mesh, placed by a matrix.
    const Mat4 lift = glm::translate(Mat4(1.0f), Vec3(0, 2, 0));
    mesh.Add(
        NavGeometry::Mesh(7, {{-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5}}, {0, 1, 2, 0, 2, 3}, lift));
    auto hit = mesh.SamplePosition({0, 2, 0}, 0.5f, 1);
    ASSERT_TRUE(hit.has_value());
    EXPECT_NEAR(hit->position.y, 2.0f, 0.15f);

    // Replacing a piece by id moves it: the old ground is gone.
    mesh.Add(NavGeometry::Box(7, {40, -0.5f, 0}, {10, 1, 10}));
    // A reach of 3 m would still find the old floor at this very point, so a miss proves its tiles
    // were cleared.
    EXPECT_FALSE(mesh.SamplePosition({0, 2, 0}, 3, 1).has_value());
    EXPECT_TRUE(mesh.SamplePosition({40, 0, 0}, 0.5f, 1).has_value());

    mesh.Remove(7);
    EXPECT_FALSE(mesh.Contains(7));
    // Tiles left without geometry are dropped, not kept empty.
    EXPECT_EQ(mesh.TileCount(), 0);
    EXPECT_FALSE(mesh.SamplePosition({40, 0, 0}, 3, 1).has_value());
}

TEST(NavTileMesh, BlockingGeometryCutsTheFloorAndPathsGoAround) {
    NavTileMesh mesh;
    // The wall covers x from -0.5 to 0.5 and z from -4 to 4 on a floor reaching z = 10, which
    // leaves a way round both ends.
    NavGeometry wall = NavGeometry::Box(2, {0, 1, 0}, {1, 2, 8});
    wall.walkable = false;
    // The wall's top is flat, but blocking geometry never becomes floor.
    const NavGeometry pieces[] = {NavGeometry::Box(1, {0, -0.5f, 0}, {20, 1, 20}), wall};
    mesh.Bake(pieces);
    EXPECT_FALSE(mesh.SamplePosition({0, 2, 0}, 0.3f, 1).has_value());
    EXPECT_FALSE(mesh.SamplePosition({0, 0, 0}, 0.5f, 1).has_value());

    NavPath path = mesh.CalculatePath({-4, 0, 0}, {4, 0, 0}, 1);
    ASSERT_EQ(path.status, NavPathStatus::Complete);
    // Going by way of (0, 4), the wall's end, takes two legs of sqrt(4² + 4²), about 11.3 m in all
    // against 8 m straight through.
    EXPECT_GT(path.Length(), 2.0f * std::sqrt(16.0f + 16.0f));  // around an end of the wall
}

TEST(NavTileMesh, BadGeometryIsReportedAndSkipped) {
    LogCapture log;
    NavTileMesh mesh;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Add returns the number of tiles it rebuilt, so a refused piece gives 0.
    EXPECT_EQ(mesh.Add(NavGeometry::Box(1, {nan, 0, 0}, {1, 1, 1})), 0);
    EXPECT_TRUE(log.Contains("Navigation geometry 1: a corner is not a finite number"));
    // Indices out of range are dropped, the good triangles still make ground.
    mesh.Add(
        NavGeometry::Mesh(2, {{-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5}}, {0, 1, 2, 0, 2, 3, 0, 9, -1}));
    EXPECT_TRUE(mesh.SamplePosition({0, 0, 0}, 0.5f, 1).has_value());
    EXPECT_EQ(mesh.SetActive(99, true), 0);
    EXPECT_TRUE(log.Contains("Navigation geometry 99 is not known"));
    // These corners are finite, but a box ten thousand kilometres wide is refused for its extent
    // before any tile is built.
    EXPECT_EQ(mesh.Add(NavGeometry::Box(3, {0, 0, 0}, {1e7f, 1, 1e7f})), 0);
    EXPECT_TRUE(log.Contains("Navigation geometry 3 spans"));
    // A piece that starts switched off is looked at when it is first switched on.
    NavGeometry off = NavGeometry::Box(4, {0, nan, 0}, {1, 1, 1});
    off.active = false;
    EXPECT_EQ(mesh.Add(off), 0);
    // This has to be checked before the piece is switched on, because the same message is expected
    // right after.
    EXPECT_FALSE(log.Contains("Navigation geometry 4: a corner"));
    EXPECT_EQ(mesh.SetActive(4, true), 0);
    EXPECT_TRUE(log.Contains("Navigation geometry 4: a corner is not a finite number"));
}

TEST(NavTileMesh, DebugLinesOutlineTheGround) {
    NavIslands w;
    NavDebugLines lines = w.mesh.DebugLines();
    ASSERT_FALSE(lines.border.empty());
    ASSERT_FALSE(lines.inner.empty());
    // The border runs half a metre in from each island's edges and never over the gap.
    for (const auto& seg : lines.border) {
        for (Vec3 p : {seg.from, seg.to}) {
            // The islands start at x = 2 and end at z = 10, so the inset border lies near 2.5 and
            // 9.5; the limits leave 0.1 m of slack.
            EXPECT_GE(std::abs(p.x), NavIslands::kGapEast + 0.4f);
            EXPECT_LE(std::abs(p.z), 9.6f);
            EXPECT_NEAR(p.y, 0.0f, 0.2f);
        }
    }
}
