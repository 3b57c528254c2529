#pragma once
#include "platform/math/Math.h"
#include "platform/math/Rgba8.h"
#include "platform/render/RenderFrame.h"

namespace ember {

// Wire outlines for the debug view (colliders, trigger volumes, the navigation mesh), added to a
// frame's line list.
class DebugShapes {
  public:
    // A box of `halfExtents` around the origin of `transform`.
    static void Box(RenderFrame& frame, const Mat4& transform, Vec3 halfExtents, Rgba8 colour);
    // Three great circles.
    static void Sphere(RenderFrame& frame, Vec3 centre, float radius, Rgba8 colour);
    // A capsule between the centres of its end spheres.
    static void Capsule(RenderFrame& frame, Vec3 a, Vec3 b, float radius, Rgba8 colour);
    static void Triangle(RenderFrame& frame, Vec3 a, Vec3 b, Vec3 c, Rgba8 colour);

    static constexpr int kCircleSegments = 24;

  private:
    static void Circle(RenderFrame& frame, Vec3 centre, Vec3 u, Vec3 v, float radius, Rgba8 colour);
};

}  // namespace ember
