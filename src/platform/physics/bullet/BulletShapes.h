#pragma once
#include <algorithm>
#include <memory>

#include <btBulletCollisionCommon.h>

#include "platform/physics/ScaledShape.h"

namespace ember {

// Bullet's shapes for placed colliders and queries, and the exact tests between them.
class BulletShapes {
  public:
    // Shapes for the collider space are exact (boxes without rounded edges); shapes for the
    // solver keep Bullet's collision margin, which its contact generation relies on.
    static std::unique_ptr<btConvexShape> Make(const ScaledShape& s, bool forSolver);
    // Exact overlap (touching counts) of two convex shapes.
    static bool Touch(const btConvexShape* a, const btTransform& ta, const btConvexShape* b,
                      const btTransform& tb);
    // The closed forms first; Bullet's convex test for the rest.
    static bool PlacedTouch(const ScaledShape& sa, const btConvexShape* a, const btTransform& ta,
                            const ScaledShape& sb, const btConvexShape* b, const btTransform& tb);
    // World-space bounds of a placed shape.
    static void Bounds(const ScaledShape& s, btVector3& lo, btVector3& hi);
    // Half the thinnest extent: what the solver's margin and swept tests are sized by.
    static float SmallestSize(const ScaledShape& s) {
        if (s.type == ShapeType::Box) return std::min({s.halfExtents.x, s.halfExtents.y, s.halfExtents.z});
        return s.radius;
    }
    // Whether shapes made for `a` serve `b` too (only the placement differs).
    static bool SameDimensions(const ScaledShape& a, const ScaledShape& b) {
        return a.type == b.type && a.halfExtents == b.halfExtents && a.radius == b.radius &&
               a.halfSegment == b.halfSegment && a.axis == b.axis;
    }
};

}  // namespace ember
