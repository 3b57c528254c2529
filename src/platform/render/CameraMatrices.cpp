/*
 * Computes a camera's axes, matrices and lens factors once, in the constructor, from its pose and
 * a viewport size. Out-of-range sizes, angles and clip distances are clamped there, so the two
 * conversions can use the stored values without testing them again.
 */
#include "platform/render/CameraMatrices.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace ember {

CameraMatrices::CameraMatrices(const RenderFrame::Camera& camera, int viewportWidth, int viewportHeight)
    : width_(std::max(viewportWidth, 1)), height_(std::max(viewportHeight, 1)) {
    Quat q = glm::normalize(camera.rotation);
    position_ = camera.position;
    forward_ = q * math::Forward;
    right_ = q * math::Right;
    up_ = q * math::Up;
    aspect_ = static_cast<float>(width_) / static_cast<float>(height_);
    // The tangent of the half angle grows without bound towards 180 degrees and is zero at 0,
    // which PixelsPerMetre divides by.
    float fov = std::clamp(camera.fieldOfView, 1.0f, 179.0f);
    tanHalfFov_ = std::tan(fov * 0.5f * math::kDeg2Rad);
    float nearClip = std::max(camera.nearClip, 1e-3f);
    // Equal clip planes would make the projection divide by zero, so far stays at least 1% beyond
    // near.
    float farClip = std::max(camera.farClip, nearClip * 1.01f);

    Mat4 world = glm::translate(Mat4(1.0f), position_) * glm::mat4_cast(q);
    view_ = glm::inverse(world);
    // Camera space is left-handed with +z ahead, so the left-handed projection maps it straight
    // onto clip space (x right, y up, depth increasing away from the eye).
    projection_ = glm::perspectiveLH_NO(fov * math::kDeg2Rad, aspect_, nearClip, farClip);
    viewProjection_ = projection_ * view_;
}

Vec3 CameraMatrices::WorldToScreen(Vec3 world) const {
    Vec4 clip = viewProjection_ * Vec4(world, 1.0f);
    float depth = glm::dot(world - position_, forward_);
    // A point level with the eye has w near zero and no screen position; only its depth is
    // meaningful then.
    if (std::fabs(clip.w) < 1e-6f) return {0, 0, depth};
    Vec3 ndc = Vec3(clip) / clip.w;
    // Screen y runs downwards, so it is flipped: in an 800 by 600 viewport, ndc (0, 1) becomes
    // pixel (400, 0).
    return {(ndc.x * 0.5f + 0.5f) * static_cast<float>(width_),
            (0.5f - ndc.y * 0.5f) * static_cast<float>(height_), depth};
}

float CameraMatrices::PixelsPerMetre(float depth) const {
    depth = std::max(depth, 1e-3f);
    // The view is 2 * tanHalfFov_ * depth metres high: at 90 degrees and 10 metres that is 20
    // metres, so 600 pixels give 30 per metre.
    return static_cast<float>(height_) / (2.0f * tanHalfFov_ * depth);
}

}  // namespace ember
