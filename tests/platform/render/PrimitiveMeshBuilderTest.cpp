/*
 * Checks the triangle lists of the primitive meshes against a table of expected sizes, closedness
 * and material slots. Each shape is built once and walked three vertices at a time, testing every
 * face while gathering bounds and directed edges. The bounds and edges are judged after the walk,
 * since they need the whole shape.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <tuple>

#include "platform/render/PrimitiveMeshBuilder.h"

using namespace ember;

namespace {
using Key = std::tuple<float, float, float>;
// Keys compare floats exactly, so neighbouring triangles must produce identical coordinates for a
// shared corner; a tiny rounding difference would be reported as a hole.
Key K(Vec3 v) {
    return {v.x, v.y, v.z};
}
}  // namespace

// Every shape is watertight (each directed edge meets its reverse exactly once), faces point out
// of the shape with unit normals that match the winding, the bounds are the documented ones and
// so are the faces of material slot 1.
TEST(PrimitiveMeshBuilder, ShapesAreClosedOutwardFacingAndSizedAsDocumented) {
    using SlotRule = std::function<bool(Vec3 normal, Vec3 centroid)>;
    const SlotRule none = [](Vec3, Vec3) { return false; };
    struct Case {
        PrimitiveMesh mesh;
        Vec3 halfExtent;
        bool closed;
        SlotRule slot1;
    };
    const Case cases[] = {
        {PrimitiveMesh::Cube, {0.5f, 0.5f, 0.5f}, true, [](Vec3 n, Vec3) { return n.y > 0.99f; }},
        {PrimitiveMesh::Sphere, {0.5f, 0.5f, 0.5f}, true, none},
        {PrimitiveMesh::Cylinder,
         {0.5f, 1.0f, 0.5f},
         true,
         [](Vec3 n, Vec3) { return std::fabs(n.y) > 0.99f; }},
        {PrimitiveMesh::Capsule, {0.5f, 1.0f, 0.5f}, true, [](Vec3, Vec3 c) { return c.y > 0; }},
        {PrimitiveMesh::Cone, {0.5f, 0.5f, 0.5f}, true, [](Vec3 n, Vec3) { return n.y < -0.99f; }},
        {PrimitiveMesh::Plane, {5.0f, 0.0f, 5.0f}, false, none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mesh));
        auto v = PrimitiveMeshBuilder::Build(c.mesh);
        ASSERT_FALSE(v.empty());
        // The loop below reads i + 1 and i + 2, so a partial triangle has to stop the test here.
        ASSERT_EQ(v.size() % 3, 0u);
        Vec3 lo(1e9f), hi(-1e9f);
        std::map<std::pair<Key, Key>, int> edges;
        for (std::size_t i = 0; i < v.size(); i += 3) {
            Vec3 a = v[i].position, b = v[i + 1].position, cc = v[i + 2].position;
            Vec3 n = glm::cross(b - a, cc - a);
            // Asserted before normalizing, because a triangle without area has no direction to
            // compare.
            ASSERT_GT(glm::length(n), 1e-6f) << "degenerate triangle " << i / 3;
            n = glm::normalize(n);
            Vec3 centroid = (a + b + cc) / 3.0f;
            for (int k = 0; k < 3; ++k) {
                EXPECT_NEAR(glm::length(v[i + k].normal), 1.0f, 1e-4f);
                // Compares each vertex normal with its face's, so the shapes must be flat shaded;
                // smoothed normals on the sphere would fail.
                EXPECT_GT(glm::dot(v[i + k].normal, n), 0.999f) << "normal disagrees with winding";
                EXPECT_EQ(v[i + k].slot, c.slot1(n, centroid) ? 1.0f : 0.0f) << "face " << i / 3;
            }
            if (c.closed) {
                // Works because the closed shapes are convex around the origin, where an outward
                // normal agrees with the direction to the face's centre. The plane passes through
                // the origin, which would give 0, so it is checked for facing up instead.
                EXPECT_GT(glm::dot(n, centroid), 0.0f) << "face " << i / 3 << " points inward";
            } else {
                EXPECT_GT(n.y, 0.99f);
            }
            for (const Vec3& p : {a, b, cc}) {
                lo = glm::min(lo, p);
                hi = glm::max(hi, p);
            }
            // Two neighbours wound the same way run along their shared edge in opposite
            // directions, so one adds a to b and the other b to a. A count of 2 means a flipped or
            // duplicate face.
            ++edges[{K(a), K(b)}];
            ++edges[{K(b), K(cc)}];
            ++edges[{K(cc), K(a)}];
        }
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(hi[axis], c.halfExtent[axis], 1e-4f) << "axis " << axis;
            EXPECT_NEAR(lo[axis], -c.halfExtent[axis], 1e-4f) << "axis " << axis;
        }
        // The plane's outer edges have no neighbour, so the search for holes does not apply to it.
        if (!c.closed) continue;
        for (const auto& [edge, count] : edges) {
            EXPECT_EQ(count, 1) << "an edge is used twice in the same direction";
            auto reverse = edges.find({edge.second, edge.first});
            EXPECT_TRUE(reverse != edges.end() && reverse->second == 1) << "an edge has no neighbour: a hole";
        }
    }
}
