/*
 * Builds Bullet's convex shapes from placed shapes, measures their bounds and decides whether two
 * of them overlap. The built shapes hold dimensions only, so the overlap tests take each placement
 * as a separate transform. PlacedTouch settles what it can from the placed shapes themselves and
 * hands only the undecided pairs to the iterative distance solver in Touch.
 */
#include "platform/physics/bullet/BulletShapes.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include <algorithm>
#include <cmath>

#include "platform/physics/ShapeOverlap.h"
#include "platform/physics/bullet/BulletMath.h"

namespace ember {

namespace {

constexpr float kBoxMargin = 0.04f;

}  // namespace

std::unique_ptr<btConvexShape> BulletShapes::Make(const ScaledShape& s, bool forSolver) {
    switch (s.type) {
        case ShapeType::Box: {
            auto box = std::make_unique<btBoxShape>(ToBt(s.halfExtents));
            // Thin boxes get a smaller margin: a smallest half extent of 0.1 gives 0.025, and from
            // 0.16 up it stays at 0.04.
            box->setMargin(forSolver ? std::min(kBoxMargin, 0.25f * SmallestSize(s)) : 0.0f);
            return box;
        }
        case ShapeType::Sphere:
            return std::make_unique<btSphereShape>(s.radius);
        case ShapeType::Capsule: {
            // Bullet's length runs between the centres of the two caps, without the radii; the
            // floor keeps it above zero when the segment has none.
            float length = std::max(2.0f * s.halfSegment, 1e-4f);
            if (s.axis == 0) return std::make_unique<btCapsuleShapeX>(s.radius, length);
            if (s.axis == 2) return std::make_unique<btCapsuleShapeZ>(s.radius, length);
            return std::make_unique<btCapsuleShape>(s.radius, length);
        }
    }
    return std::make_unique<btSphereShape>(s.radius);
}

bool BulletShapes::Touch(const btConvexShape* a, const btTransform& ta, const btConvexShape* b,
                         const btTransform& tb) {
    btGjkEpaSolver2::sResults r;
    btVector3 guess = ta.getOrigin() - tb.getOrigin();
    // The solver needs a direction to start from, and coinciding origins give none.
    if (guess.fuzzyZero()) guess = btVector3(1, 0, 0);
    // Distance measures between the cores, without margins. A sphere's core is its centre and its
    // margin the radius, so two of radius 0.5 with centres 0.9 apart touch, as 0.9 <= 1.0.
    if (btGjkEpaSolver2::Distance(a, ta, b, tb, guess, r))
        return r.distance <= a->getMargin() + b->getMargin();
    return true;  // the cores overlap
}

void BulletShapes::Bounds(const ScaledShape& s, btVector3& lo, btVector3& hi) {
    Vec3 reach;
    Vec3 centre = s.center;
    if (s.type == ShapeType::Box) {
        const glm::mat3 m = glm::mat3_cast(s.rotation);
        // Sums how far each turned half axis reaches along world axis i: half extents (2, 1, 1)
        // turned 90 degrees about y reach (1, 1, 2).
        for (int i = 0; i < 3; ++i)
            reach[i] = std::fabs(m[0][i]) * s.halfExtents.x + std::fabs(m[1][i]) * s.halfExtents.y +
                       std::fabs(m[2][i]) * s.halfExtents.z;
    } else {
        const Vec3 half = (s.SegmentEnd() - s.SegmentStart()) * 0.5f;
        reach = glm::abs(half) + Vec3(s.radius);
    }
    lo = ToBt(centre - reach);
    hi = ToBt(centre + reach);
}

bool BulletShapes::PlacedTouch(const ScaledShape& sa, const btConvexShape* a, const btTransform& ta,
                               const ScaledShape& sb, const btConvexShape* b, const btTransform& tb) {
    switch (ShapeOverlap::Test(sa, sb)) {
        case ShapeOverlap::Result::Apart:
            return false;
        case ShapeOverlap::Result::Touching:
            return true;
        case ShapeOverlap::Result::Unknown:
            break;
    }
    return Touch(a, ta, b, tb);
}

}  // namespace ember
