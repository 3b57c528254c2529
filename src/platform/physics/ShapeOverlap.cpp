/*
 * Decides whether two placed shapes touch, choosing the method by their types. Spheres and
 * capsules are compared as segments with a radius, two boxes by separating axes, and a ball
 * against a box by the nearest point of the box. Distances are compared squared, which avoids the
 * square root. A box against a capsule with a real segment gets no answer here.
 */
#include "platform/physics/ShapeOverlap.h"

#include <algorithm>
#include <cmath>

namespace ember {

namespace {

using Result = ShapeOverlap::Result;

Result From(bool touching) {
    return touching ? Result::Touching : Result::Apart;
}

// A sphere is a capsule whose segment has no length.
bool Round(const ScaledShape& s) {
    return s.type != ShapeType::Box;
}

// Squared distance between segments p1q1 and p2q2.
float SegmentSegmentDistance2(Vec3 p1, Vec3 q1, Vec3 p2, Vec3 q2) {
    // The nearest points are p1 + d1 * s and p2 + d2 * t, with s and t held within 0 to 1.
    const Vec3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    const float a = glm::dot(d1, d1), e = glm::dot(d2, d2), f = glm::dot(d2, r);
    float s, t;
    // A segment with a squared length of 1e-12 or less counts as a point, which also keeps a and e
    // from being divided by when they are near zero.
    if (a <= 1e-12f && e <= 1e-12f) {
        s = t = 0;
    } else if (a <= 1e-12f) {
        s = 0;
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        const float c = glm::dot(d1, r);
        if (e <= 1e-12f) {
            t = 0;
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            const float b = glm::dot(d1, d2);
            const float denom = a * e - b * b;
            // For parallel segments denom is about zero (two equal unit directions give 1 * 1 - 1
            // * 1), so s starts at 0 and t is worked out from it.
            s = denom > 1e-12f ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
            t = (b * s + f) / e;
            // When t falls off the second segment it is moved to that end, and s must be found
            // again for the end point, since the old s belonged to the unclamped t.
            if (t < 0) {
                t = 0;
                s = std::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1) {
                t = 1;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    const Vec3 d = (p1 + d1 * s) - (p2 + d2 * t);
    return glm::dot(d, d);
}

Result SphereBox(Vec3 centre, float radius, const ScaledShape& box) {
    // The conjugate undoes the rotation only for a unit quaternion, which is what
    // ScaledShape::From produces.
    const Vec3 local = glm::conjugate(box.rotation) * (centre - box.center);
    const Vec3 nearest = glm::clamp(local, -box.halfExtents, box.halfExtents);
    // For a centre inside the box the clamp changes nothing, so d is zero and the shapes touch.
    const Vec3 d = local - nearest;
    return From(glm::dot(d, d) <= radius * radius);
}

// Separating axes of two oriented boxes.
Result BoxBox(const ScaledShape& a, const ScaledShape& b) {
    const glm::mat3 A = glm::mat3_cast(a.rotation), B = glm::mat3_cast(b.rotation);
    const Vec3 ea = a.halfExtents, eb = b.halfExtents;
    float R[3][3], AbsR[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            // A[i] is a column of the matrix, that is, box a's axis i in world space, so R holds
            // b's axes as seen from a.
            R[i][j] = glm::dot(A[i], B[j]);
            AbsR[i][j] = std::fabs(R[i][j]) + 1e-6f;  // parallel edges give no false separation
        }
    const Vec3 d = b.center - a.center;
    const float t[3] = {glm::dot(d, A[0]), glm::dot(d, A[1]), glm::dot(d, A[2])};
    for (int i = 0; i < 3; ++i) {
        const float rb = eb[0] * AbsR[i][0] + eb[1] * AbsR[i][1] + eb[2] * AbsR[i][2];
        if (std::fabs(t[i]) > ea[i] + rb) return Result::Apart;
    }
    for (int j = 0; j < 3; ++j) {
        const float ra = ea[0] * AbsR[0][j] + ea[1] * AbsR[1][j] + ea[2] * AbsR[2][j];
        if (std::fabs(t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j]) > ra + eb[j]) return Result::Apart;
    }
    // The last nine candidates are the cross products of one edge direction from each box. An
    // extent along the edge itself adds nothing, so each radius has only two terms.
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            const float ra = ea[i1] * AbsR[i2][j] + ea[i2] * AbsR[i1][j];
            const float rb = eb[j1] * AbsR[i][j2] + eb[j2] * AbsR[i][j1];
            if (std::fabs(t[i2] * R[i1][j] - t[i1] * R[i2][j]) > ra + rb) return Result::Apart;
        }
    }
    return Result::Touching;
}

}  // namespace

Result ShapeOverlap::Test(const ScaledShape& a, const ScaledShape& b) {
    if (Round(a) && Round(b)) {
        // Two balls of radius 0.5 have a reach of 1, so centres exactly 1 apart count as touching.
        const float reach = a.radius + b.radius;
        return From(SegmentSegmentDistance2(a.SegmentStart(), a.SegmentEnd(), b.SegmentStart(),
                                            b.SegmentEnd()) <= reach * reach);
    }
    if (a.type == ShapeType::Box && b.type == ShapeType::Box) return BoxBox(a, b);
    const ScaledShape& box = a.type == ShapeType::Box ? a : b;
    const ScaledShape& round = a.type == ShapeType::Box ? b : a;
    // A capsule without a segment is a ball, so it can still be answered exactly.
    if (round.type == ShapeType::Sphere || round.halfSegment <= 0)
        return SphereBox(round.center, round.radius, box);
    return Result::Unknown;
}

}  // namespace ember
