#pragma once
#include "platform/math/Math.h"
#include "platform/render/RenderFrame.h"

namespace ember {

// The matrices of a camera for a viewport, converting the world's left-handed axes (x right,
// y up, z forward) into OpenGL clip space (depth -1 near .. 1 far), without a mirror, so
// triangles keep their winding on screen.
class CameraMatrices {
  public:
    CameraMatrices(const RenderFrame::Camera& camera, int viewportWidth, int viewportHeight);

    const Mat4& View() const { return view_; }
    const Mat4& Projection() const { return projection_; }
    const Mat4& ViewProjection() const { return viewProjection_; }
    Vec3 Position() const { return position_; }
    Vec3 Forward() const { return forward_; }
    Vec3 Right() const { return right_; }
    Vec3 Up() const { return up_; }
    float Aspect() const { return aspect_; }
    int ViewportWidth() const { return width_; }
    int ViewportHeight() const { return height_; }

    // Viewport pixels (top-left origin) of a world point; z is its distance along the camera's
    // forward axis, negative or below the near plane when the point cannot be seen.
    Vec3 WorldToScreen(Vec3 world) const;
    // How many viewport pixels one metre spans at `depth` metres in front of the camera.
    float PixelsPerMetre(float depth) const;

  private:
    Mat4 view_, projection_, viewProjection_;
    Vec3 position_, forward_, right_, up_;
    float aspect_;
    float tanHalfFov_;
    int width_, height_;
};

}  // namespace ember
