#pragma once
// One piece of input to the navigation mesh: a box or a triangle mesh placed in the world by a
// matrix. Walkable pieces become floor where their top faces are flat enough; blocking pieces
// only cut the floor of others away (a wall, a tree trunk).
#include <vector>

#include "platform/math/Math.h"

namespace ember {

struct NavGeometry {
    enum class Shape { Box, Mesh };

    int id = 0;
    bool active = true;
    bool walkable = true;
    Shape shape = Shape::Box;
    Mat4 localToWorld{1.0f};
    // Box: centre and full size in local space.
    Vec3 center{0.0f};
    Vec3 size{1.0f};
    // Mesh: local-space vertices and three indices per triangle; a face is a floor when its
    // corners turn clockwise seen from above.
    std::vector<Vec3> vertices;
    std::vector<int> indices;

    static NavGeometry Box(int id, Vec3 center, Vec3 size, const Mat4& localToWorld = Mat4{1.0f});
    static NavGeometry Mesh(int id, std::vector<Vec3> vertices, std::vector<int> indices,
                            const Mat4& localToWorld = Mat4{1.0f});

    // World-space triangles, appended as x,y,z floats and index triples. Faces of a box point
    // outward whatever the matrix does to handedness. Bad mesh indices are skipped.
    void AppendTriangles(std::vector<float>& worldVerts, std::vector<int>& tris) const;
};

}  // namespace ember
