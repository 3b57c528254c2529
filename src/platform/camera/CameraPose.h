#pragma once
#include "platform/math/Math.h"

namespace ember {

// Where a camera is and how it sees: what virtual cameras offer and the brain shows.
struct CameraPose {
    Vec3 position{0.0f};
    Quat rotation{1, 0, 0, 0};
    float fieldOfView = 60;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;

    Vec3 forward() const { return rotation * Vec3(0, 0, 1); }
    Vec3 right() const { return rotation * Vec3(1, 0, 0); }
    Vec3 up() const { return rotation * Vec3(0, 1, 0); }

    // Position and lens straight, rotation the shortest way; clip planes switch at the end.
    static CameraPose Lerp(const CameraPose& a, const CameraPose& b, float t) {
        CameraPose p = t < 1 ? a : b;
        p.position = math::Lerp(a.position, b.position, t);
        p.rotation = math::Slerp(a.rotation, b.rotation, t);
        p.fieldOfView = math::Lerp(a.fieldOfView, b.fieldOfView, t);
        return p;
    }
};

}  // namespace ember
