#pragma once
#include <vector>

#include "platform/math/Math.h"
#include "platform/render/PrimitiveMesh.h"

namespace ember {

struct MeshVertex {
    Vec3 position;
    Vec3 normal;
    float slot;  // material slot, 0 or 1 (see PrimitiveMesh.h)
};

// Flat-shaded triangle lists of the primitive shapes: every face has its own vertices and
// normal, which gives the faceted low-poly look. Triangles wind so that cross(b - a, c - a)
// points out of the shape.
class PrimitiveMeshBuilder {
  public:
    static std::vector<MeshVertex> Build(PrimitiveMesh mesh);
    // The distance of the shape's farthest vertex from its origin (0 for no such shape).
    static float BoundingRadius(PrimitiveMesh mesh);

  private:
    static void Cube(std::vector<MeshVertex>& out);
    static void Sphere(std::vector<MeshVertex>& out);
    static void Cylinder(std::vector<MeshVertex>& out);
    static void Capsule(std::vector<MeshVertex>& out);
    static void Cone(std::vector<MeshVertex>& out);
    static void Plane(std::vector<MeshVertex>& out);
    // Adds a triangle, ordered so that its normal points away from the shape's centre
    // (`outward` is any direction on the outer side; every shape here is convex).
    static void Face(std::vector<MeshVertex>& out, Vec3 a, Vec3 b, Vec3 c, Vec3 outward, int slot = 0);
    static void Quad(std::vector<MeshVertex>& out, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 outward,
                     int slot = 0);
};

}  // namespace ember
