/*
 * Computes the light's view-projection matrix in the constructor; the accessors only hand out the
 * results. The view slice is reduced to eight corners, then to a bounding sphere, whose size does
 * not change as the camera turns. The sphere's centre is snapped to the texel grid before the
 * final matrices are built from it.
 */
#include "platform/render/ShadowProjection.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace ember {

ShadowProjection::ShadowProjection(const CameraMatrices& camera, float nearClip, float shadowDistance,
                                   Vec3 sunDirection, int mapSize) {
    lightDirection_ = math::Normalized(sunDirection);
    // A direction without usable length falls back to light shining straight down.
    if (glm::length(lightDirection_) < 0.5f) lightDirection_ = {0, -1, 0};
    mapSize = std::max(mapSize, 16);

    // The corners of the shadowed slice of the view.
    float nearD = std::max(nearClip, 1e-3f);
    float farD = std::max(shadowDistance, nearD + 1.0f);
    Mat4 inv = glm::inverse(camera.Projection());
    Vec3 corners[8];
    int n = 0;
    for (float d : {nearD, farD}) {
        for (float x : {-1.0f, 1.0f}) {
            for (float y : {-1.0f, 1.0f}) {
                // A point at camera-space depth 1 through this clip corner, scaled out to depth d.
                Vec4 p = inv * Vec4(x, y, 0.0f, 1.0f);
                Vec3 dir = Vec3(p) / p.w;
                // Dividing by z gives the sideways offset per metre of depth. With a 60 degree
                // vertical view the top corner has y = 0.577, so at depth 45 it lies about 26 m
                // up.
                dir /= dir.z;
                Vec3 local = dir * d;
                corners[n++] = camera.Position() + camera.Right() * local.x + camera.Up() * local.y +
                               camera.Forward() * local.z;
            }
        }
    }
    Vec3 centre(0);
    for (const Vec3& c : corners) centre += c;
    centre /= 8.0f;
    float radius = 0;
    for (const Vec3& c : corners) radius = std::max(radius, glm::length(c - centre));
    radius = std::ceil(radius * 2.0f) / 2.0f;  // in half metres, so the texel size holds still

    // A nearly vertical light is almost parallel to the y axis, which would leave lookAt without a
    // usable sideways axis.
    Vec3 up = std::fabs(lightDirection_.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
    // Looking from the fixed world origin keeps the grid still; measured from the moving centre,
    // there would be nothing to snap. With radius 32 and 2048 texels a step is 0.03125 m, so x =
    // 1.01 becomes 1.0.
    Mat4 rotation = glm::lookAtLH(Vec3(0), lightDirection_, up);
    texelSize_ = 2.0f * radius / static_cast<float>(mapSize);
    Vec3 c = Vec3(rotation * Vec4(centre, 1.0f));
    c.x = std::floor(c.x / texelSize_) * texelSize_;
    c.y = std::floor(c.y / texelSize_) * texelSize_;
    centre = Vec3(glm::inverse(rotation) * Vec4(c, 1.0f));

    // With radius 32 the eye stands 92 m back, so the sphere fills depths 60 to 124, and 124 is
    // the far plane.
    Vec3 eye = centre - lightDirection_ * (radius + kCasterReach);
    Mat4 view = glm::lookAtLH(eye, centre, up);
    Mat4 projection = glm::orthoLH_NO(-radius, radius, -radius, radius, 0.0f, 2.0f * radius + kCasterReach);
    viewProjection_ = projection * view;
}

}  // namespace ember
