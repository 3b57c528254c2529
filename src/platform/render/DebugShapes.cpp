/*
 * Breaks shapes into line segments and appends them to the frame. Circle is the shared building
 * block: a sphere is three circles, and a capsule is three at each end joined by four straight
 * lines.
 */
#include "platform/render/DebugShapes.h"

#include <cmath>

namespace ember {

void DebugShapes::Box(RenderFrame& f, const Mat4& transform, Vec3 h, Rgba8 colour) {
    auto corner = [&](int i) {
        // Bits 0, 1 and 2 of i choose the sign of x, y and z: corner 5 is (+x, -y, +z).
        Vec3 local{(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z};
        return Vec3(transform * Vec4(local, 1.0f));
    };
    // An edge joins two corners that differ in one bit. Drawing it only from the corner with that
    // bit clear gives each of the 12 edges once.
    for (int i = 0; i < 8; ++i)
        for (int bit : {1, 2, 4})
            if (!(i & bit)) f.AddLine(corner(i), corner(i | bit), colour);
}

void DebugShapes::Circle(RenderFrame& f, Vec3 centre, Vec3 u, Vec3 v, float radius, Rgba8 colour) {
    auto at = [&](int k) {
        // The last segment ends at k = kCircleSegments, a full turn, which closes the ring. It is
        // round only if u and v are perpendicular unit vectors.
        float a = 2.0f * math::kPi * static_cast<float>(k) / kCircleSegments;
        return centre + (u * std::cos(a) + v * std::sin(a)) * radius;
    };
    for (int k = 0; k < kCircleSegments; ++k) f.AddLine(at(k), at(k + 1), colour);
}

void DebugShapes::Sphere(RenderFrame& f, Vec3 centre, float radius, Rgba8 colour) {
    Circle(f, centre, {1, 0, 0}, {0, 1, 0}, radius, colour);
    Circle(f, centre, {0, 1, 0}, {0, 0, 1}, radius, colour);
    Circle(f, centre, {0, 0, 1}, {1, 0, 0}, radius, colour);
}

void DebugShapes::Capsule(RenderFrame& f, Vec3 a, Vec3 b, float radius, Rgba8 colour) {
    Vec3 axis = b - a;
    // Normalising an axis of zero length would give NaN, so coinciding ends are drawn as a sphere.
    if (glm::length(axis) < 1e-6f) {
        Sphere(f, a, radius, colour);
        return;
    }
    axis = glm::normalize(axis);
    // The helper vector must not be parallel to the axis, or the cross product vanishes; a nearly
    // vertical axis therefore uses x in place of y.
    Vec3 u = glm::normalize(glm::cross(axis, std::fabs(axis.y) < 0.99f ? Vec3(0, 1, 0) : Vec3(1, 0, 0)));
    Vec3 v = glm::cross(axis, u);
    for (Vec3 end : {a, b}) {
        Circle(f, end, u, v, radius, colour);
        Circle(f, end, u, axis, radius, colour);
        Circle(f, end, v, axis, radius, colour);
    }
    for (Vec3 side : {u, -u, v, -v}) f.AddLine(a + side * radius, b + side * radius, colour);
}

void DebugShapes::Triangle(RenderFrame& f, Vec3 a, Vec3 b, Vec3 c, Rgba8 colour) {
    f.AddLine(a, b, colour);
    f.AddLine(b, c, colour);
    f.AddLine(c, a, colour);
}

}  // namespace ember
