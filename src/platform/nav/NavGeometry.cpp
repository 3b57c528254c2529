/*
 * Holds a shape with its world transform and flattens it into triangles. Boxes and meshes share
 * one output: points are moved to world space and appended to a float list, and triangles are
 * appended to an index list, so several shapes can be gathered into the same pair of lists.
 */
#include "platform/nav/NavGeometry.h"

#include <glm/geometric.hpp>

namespace ember {

NavGeometry NavGeometry::Box(int id, Vec3 center, Vec3 size, const Mat4& localToWorld) {
    NavGeometry g;
    g.id = id;
    g.shape = Shape::Box;
    g.center = center;
    g.size = size;
    g.localToWorld = localToWorld;
    return g;
}

NavGeometry NavGeometry::Mesh(int id, std::vector<Vec3> vertices, std::vector<int> indices,
                              const Mat4& localToWorld) {
    NavGeometry g;
    g.id = id;
    g.shape = Shape::Mesh;
    g.vertices = std::move(vertices);
    g.indices = std::move(indices);
    g.localToWorld = localToWorld;
    return g;
}

namespace {

Vec3 ToWorld(const Mat4& m, Vec3 p) {
    return Vec3(m * Vec4(p, 1.0f));
}

void PushVertex(std::vector<float>& verts, Vec3 p) {
    verts.push_back(p.x);
    verts.push_back(p.y);
    verts.push_back(p.z);
}

}  // namespace

void NavGeometry::AppendTriangles(std::vector<float>& worldVerts, std::vector<int>& tris) const {
    // Three floats make a vertex, so new indices start after the vertices already there: 24 floats
    // give a base of 8.
    const int base = static_cast<int>(worldVerts.size() / 3);
    if (shape == Shape::Mesh) {
        const int count = static_cast<int>(vertices.size());
        for (Vec3 v : vertices) PushVertex(worldVerts, ToWorld(localToWorld, v));
        for (size_t i = 0; i + 2 < indices.size(); i += 3) {
            const int a = indices[i], b = indices[i + 1], c = indices[i + 2];
            // A triple with an index out of range is dropped whole; the vertices all stay in the
            // list, which keeps base + index right for the other triangles.
            if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) continue;
            tris.insert(tris.end(), {base + a, base + b, base + c});
        }
        return;
    }

    const Vec3 h = size * 0.5f;
    Vec3 corners[8];
    for (int i = 0; i < 8; ++i) {
        // Bits 0, 1 and 2 of i pick the x, y and z side: corner 5 is +x, -y, +z.
        const Vec3 sign((i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f);
        corners[i] = ToWorld(localToWorld, center + sign * h);
        PushVertex(worldVerts, corners[i]);
    }
    const Vec3 middle = ToWorld(localToWorld, center);
    // Each face as four corner indices around it; the winding is fixed up below so the normal
    // (v1 - v0) x (v2 - v0) points away from the box's middle.
    static constexpr int kFaces[6][4] = {
        {0, 2, 6, 4}, {1, 5, 7, 3},  // -x, +x
        {0, 4, 5, 1}, {2, 3, 7, 6},  // -y, +y
        {0, 1, 3, 2}, {4, 6, 7, 5},  // -z, +z
    };
    for (int face = 0; face < 6; ++face) {
        const int* f = kFaces[face];
        const Vec3 faceMiddle = (corners[f[0]] + corners[f[1]] + corners[f[2]] + corners[f[3]]) * 0.25f;
        const Vec3 normal = glm::cross(corners[f[1]] - corners[f[0]], corners[f[2]] - corners[f[0]]);
        const Vec3 away = faceMiddle - middle;
        // Tested on transformed corners, so a mirroring transform is handled too. For an
        // untransformed unit cube, face 3 has the normal (0, -1, 0) while away is (0, 0.5, 0); the
        // dot is -0.5, so its triangles are turned round.
        bool outward = glm::dot(normal, away) >= 0.0f;
        // A box flattened to a plate has its top and bottom in one plane; its top must face up.
        if (glm::dot(away, away) < 1e-12f)
            outward = face == 3 ? normal.y >= 0.0f : face == 2 ? normal.y <= 0.0f : true;
        if (outward) {
            tris.insert(tris.end(), {base + f[0], base + f[1], base + f[2]});
            tris.insert(tris.end(), {base + f[0], base + f[2], base + f[3]});
        } else {
            tris.insert(tris.end(), {base + f[0], base + f[2], base + f[1]});
            tris.insert(tris.end(), {base + f[0], base + f[3], base + f[2]});
        }
    }
}

}  // namespace ember
