#pragma once
#include <array>

#include "platform/math/Math.h"

namespace ember {

// The space a view-projection matrix shows (a camera's frustum, the sun's shadow box), as six
// planes, for leaving out of a pass the shapes that cannot reach it.
class ViewVolume {
  public:
    explicit ViewVolume(const Mat4& viewProjection);

    // False only when a sphere of `radius` about `centre` lies wholly outside.
    bool MayShow(Vec3 centre, float radius) const;

  private:
    std::array<Vec4, 6> planes_{};  // inside where dot(plane.xyz, p) + plane.w >= 0, xyz of unit length
};

}  // namespace ember
