#pragma once
#include "platform/math/Math.h"
#include "platform/render/CameraMatrices.h"

namespace ember {

// Places the sun's shadow map over the part of the view that gets shadows: a sphere around the
// camera's view from the near plane to the shadow distance, seen along the sun's direction.
// The map is moved in whole texels only, so shadow edges do not shimmer as the camera moves.
class ShadowProjection {
  public:
    ShadowProjection(const CameraMatrices& camera, float nearClip, float shadowDistance, Vec3 sunDirection,
                     int mapSize);

    const Mat4& ViewProjection() const { return viewProjection_; }
    float TexelSize() const { return texelSize_; }           // metres per shadow-map texel
    Vec3 LightDirection() const { return lightDirection_; }  // normalised, the way light travels

    // Space in front of the covered sphere, toward the sun, where casters still throw shadows.
    static constexpr float kCasterReach = 60.0f;

  private:
    Mat4 viewProjection_;
    float texelSize_;
    Vec3 lightDirection_;
};

}  // namespace ember
