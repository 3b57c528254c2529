/*
 * Builds the primitive shapes as triangle lists around the origin. Build picks the generator for a
 * shape, and the generators send their triangles through Face, directly or by way of Quad, which
 * fixes the winding and computes the flat normal. Generators may therefore list corners in either
 * direction, as long as they pass a direction that points outward. BoundingRadius measures the
 * same output, so it follows changes to the shapes.
 */
#include "platform/render/PrimitiveMeshBuilder.h"

#include <array>
#include <cmath>

namespace ember {

float PrimitiveMeshBuilder::BoundingRadius(PrimitiveMesh mesh) {
    // Builds every shape once, on the first call, and keeps the results. The cube's corners at 0.5
    // on each axis give about 0.866.
    static const std::array<float, kPrimitiveMeshCount> radii = [] {
        std::array<float, kPrimitiveMeshCount> r{};
        for (int i = 0; i < kPrimitiveMeshCount; ++i)
            for (const MeshVertex& v : Build(static_cast<PrimitiveMesh>(i)))
                r[static_cast<std::size_t>(i)] =
                    std::max(r[static_cast<std::size_t>(i)], glm::length(v.position));
        return r;
    }();
    const int i = static_cast<int>(mesh);
    // The table is indexed by enum value, so the range check must come before the lookup.
    return i >= 0 && i < kPrimitiveMeshCount ? radii[static_cast<std::size_t>(i)] : 0.0f;
}

namespace {
constexpr int kRoundSegments = 16;  // around cylinders, cones and capsules
constexpr int kCapsuleRings = 3;    // latitude bands per capsule end

Vec3 Centroid(Vec3 a, Vec3 b, Vec3 c) {
    return (a + b + c) / 3.0f;
}

// Points around the y axis at height y, radius r.
std::vector<Vec3> Ring(float y, float r) {
    // Point 0 lies on +z and the first point is not repeated at the end, so callers wrap with (i +
    // 1) % kRoundSegments to close the ring.
    std::vector<Vec3> ring(kRoundSegments);
    for (int i = 0; i < kRoundSegments; ++i) {
        float a = 2.0f * math::kPi * static_cast<float>(i) / kRoundSegments;
        ring[i] = {r * std::sin(a), y, r * std::cos(a)};
    }
    return ring;
}
}  // namespace

// Only the sign of the dot product matters, so `outward` need not be unit length. The corners must
// span a real area, since a zero cross product cannot be normalised.
void PrimitiveMeshBuilder::Face(std::vector<MeshVertex>& out, Vec3 a, Vec3 b, Vec3 c, Vec3 outward,
                                int slot) {
    Vec3 n = glm::cross(b - a, c - a);
    if (glm::dot(n, outward) < 0) {
        // Swapping two corners reverses the cross product, so negating n matches the new order
        // without computing it again.
        std::swap(b, c);
        n = -n;
    }
    n = glm::normalize(n);
    float s = static_cast<float>(slot);
    out.push_back({a, n, s});
    out.push_back({b, n, s});
    out.push_back({c, n, s});
}

// Corners must follow the outline in order, because the split runs along the diagonal from a to c.
// Each half gets its own normal, so the four points should lie in one plane for the quad to look
// flat.
void PrimitiveMeshBuilder::Quad(std::vector<MeshVertex>& out, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 outward,
                                int slot) {
    Face(out, a, b, c, outward, slot);
    Face(out, a, c, d, outward, slot);
}

void PrimitiveMeshBuilder::Cube(std::vector<MeshVertex>& out) {
    for (int axis = 0; axis < 3; ++axis) {
        for (float side : {-1.0f, 1.0f}) {
            Vec3 n(0), u(0), v(0);
            // For axis 1 and side 1, n is +y, u runs along z and v along x, which makes the top
            // face at y = 0.5, the only one in slot 1.
            n[axis] = side;
            u[(axis + 1) % 3] = 0.5f;
            v[(axis + 2) % 3] = 0.5f;
            Vec3 c = n * 0.5f;
            Quad(out, c - u - v, c + u - v, c + u + v, c - u + v, n, axis == 1 && side > 0 ? 1 : 0);
        }
    }
}

void PrimitiveMeshBuilder::Sphere(std::vector<MeshVertex>& out) {
    // An icosahedron split once: 80 faces.
    const float t = (1.0f + std::sqrt(5.0f)) / 2.0f;
    std::array<Vec3, 12> v = {Vec3{-1, t, 0}, {1, t, 0},  {-1, -t, 0}, {1, -t, 0}, {0, -1, t},  {0, 1, t},
                              {0, -1, -t},    {0, 1, -t}, {t, 0, -1},  {t, 0, 1},  {-t, 0, -1}, {-t, 0, 1}};
    // Moves the corners onto a sphere of radius 0.5, which gives the 1 m width.
    for (auto& p : v) p = glm::normalize(p) * 0.5f;
    static constexpr int kFaces[20][3] = {{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11},
                                          {1, 5, 9},  {5, 11, 4}, {11, 10, 2}, {10, 7, 6}, {7, 1, 8},
                                          {3, 9, 4},  {3, 4, 2},  {3, 2, 6},   {3, 6, 8},  {3, 8, 9},
                                          {4, 9, 5},  {2, 4, 11}, {6, 2, 10},  {8, 6, 7},  {9, 8, 1}};
    // Pushes an edge's midpoint out to the sphere; left on the edge, the split would add faces
    // without making the shape rounder.
    auto mid = [](Vec3 a, Vec3 b) { return glm::normalize(a + b) * 0.5f; };
    for (const auto& f : kFaces) {
        Vec3 a = v[f[0]], b = v[f[1]], c = v[f[2]];
        Vec3 ab = mid(a, b), bc = mid(b, c), ca = mid(c, a);
        // Three corner triangles and the middle one. The sphere surrounds the origin, so a
        // triangle's centroid also serves as its outward direction.
        for (const auto& tri : {std::array<Vec3, 3>{a, ab, ca}, {ab, b, bc}, {ca, bc, c}, {ab, bc, ca}})
            Face(out, tri[0], tri[1], tri[2], Centroid(tri[0], tri[1], tri[2]));
    }
}

void PrimitiveMeshBuilder::Cylinder(std::vector<MeshVertex>& out) {
    auto top = Ring(1.0f, 0.5f), bottom = Ring(-1.0f, 0.5f);
    for (int i = 0; i < kRoundSegments; ++i) {
        int j = (i + 1) % kRoundSegments;
        // The middle of the top edge, with its height removed, points straight out from the axis
        // through this side.
        Vec3 side = (top[i] + top[j]) * 0.5f;
        side.y = 0;
        Quad(out, bottom[i], bottom[j], top[j], top[i], side);
        Face(out, {0, 1, 0}, top[i], top[j], {0, 1, 0}, 1);
        Face(out, {0, -1, 0}, bottom[i], bottom[j], {0, -1, 0}, 1);
    }
}

void PrimitiveMeshBuilder::Cone(std::vector<MeshVertex>& out) {
    auto base = Ring(-0.5f, 0.5f);
    const Vec3 tip{0, 0.5f, 0};
    for (int i = 0; i < kRoundSegments; ++i) {
        int j = (i + 1) % kRoundSegments;
        // The origin lies inside the cone, so the centroid of a side face points outward.
        Face(out, tip, base[i], base[j], Centroid(tip, base[i], base[j]));
        Face(out, {0, -0.5f, 0}, base[i], base[j], {0, -1, 0}, 1);
    }
}

void PrimitiveMeshBuilder::Capsule(std::vector<MeshVertex>& out) {
    // Rings from the top pole down: the upper cap's bands, the straight middle (split at its
    // waist, where the two material slots meet), the lower cap.
    std::vector<std::vector<Vec3>> rings;
    // Starts at 1 because the pole is a single point, joined by triangles below. The angles are
    // 30, 60 and 90 degrees; the first ring has y about 0.933 and radius 0.25.
    for (int k = 1; k <= kCapsuleRings; ++k) {
        float a = 0.5f * math::kPi * static_cast<float>(k) / kCapsuleRings;
        rings.push_back(Ring(0.5f + 0.5f * std::cos(a), 0.5f * std::sin(a)));
    }
    // Without this ring the straight middle would be one band averaging y = 0, and would fall
    // wholly into slot 0.
    rings.push_back(Ring(0.0f, 0.5f));
    // Counts back so that the rings keep descending; the loop below joins neighbours and relies on
    // that order.
    for (int k = kCapsuleRings; k >= 1; --k) {
        float a = 0.5f * math::kPi * static_cast<float>(k) / kCapsuleRings;
        rings.push_back(Ring(-0.5f - 0.5f * std::cos(a), 0.5f * std::sin(a)));
    }
    const Vec3 topPole{0, 1, 0}, bottomPole{0, -1, 0};
    for (int i = 0; i < kRoundSegments; ++i) {
        int j = (i + 1) % kRoundSegments;
        const auto& first = rings.front();
        const auto& last = rings.back();
        Face(out, topPole, first[i], first[j], Centroid(topPole, first[i], first[j]), 1);
        Face(out, bottomPole, last[i], last[j], Centroid(bottomPole, last[i], last[j]));
        for (std::size_t r = 0; r + 1 < rings.size(); ++r) {
            const auto& up = rings[r];
            const auto& down = rings[r + 1];
            Vec3 outward = (up[i] + up[j] + down[i] + down[j]) * 0.25f;
            // The bands beside the waist average y = 0.25 and -0.25, so the upper one takes slot 1
            // and the lower one slot 0.
            Quad(out, down[i], down[j], up[j], up[i], outward, outward.y > 0 ? 1 : 0);
        }
    }
}

void PrimitiveMeshBuilder::Plane(std::vector<MeshVertex>& out) {
    // Two triangles facing up, with no underside.
    Quad(out, {-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}, {0, 1, 0});
}

std::vector<MeshVertex> PrimitiveMeshBuilder::Build(PrimitiveMesh mesh) {
    std::vector<MeshVertex> out;
    switch (mesh) {
        case PrimitiveMesh::Cube:
            Cube(out);
            break;
        case PrimitiveMesh::Sphere:
            Sphere(out);
            break;
        case PrimitiveMesh::Cylinder:
            Cylinder(out);
            break;
        case PrimitiveMesh::Capsule:
            Capsule(out);
            break;
        case PrimitiveMesh::Cone:
            Cone(out);
            break;
        case PrimitiveMesh::Plane:
            Plane(out);
            break;
    }
    // A value that matches no case yields an empty list.
    return out;
}

}  // namespace ember
