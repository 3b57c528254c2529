/*
 * Takes six clip planes from a view-projection matrix and tests bounding spheres against them one
 * by one.
 */
#include "platform/render/ViewVolume.h"

#include <cmath>

namespace ember {

ViewVolume::ViewVolume(const Mat4& m) {
    // The clip-space inequalities -w <= x, y, z <= w, read off the matrix's rows.
    const Vec4 row0(m[0][0], m[1][0], m[2][0], m[3][0]);
    const Vec4 row1(m[0][1], m[1][1], m[2][1], m[3][1]);
    const Vec4 row2(m[0][2], m[1][2], m[2][2], m[3][2]);
    const Vec4 row3(m[0][3], m[1][3], m[2][3], m[3][3]);
    planes_ = {row3 + row0, row3 - row0, row3 + row1, row3 - row1, row3 + row2, row3 - row2};
    for (Vec4& p : planes_) {
        const float length = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
        // Scaling w along with the normal makes the plane value a true distance, which MayShow can
        // compare with a radius.
        if (length > 0) p /= length;
    }
}

bool ViewVolume::MayShow(Vec3 centre, float radius) const {
    // A sphere near a corner may pass all six tests and still be outside, which only costs a
    // needless draw.
    for (const Vec4& p : planes_)
        if (p.x * centre.x + p.y * centre.y + p.z * centre.z + p.w < -radius) return false;
    return true;
}

}  // namespace ember
