/*
 * Answers overlap and ray queries on the collider space. An overlap query becomes a placed shape
 * that Overlapping checks in rising order of cost: broadphase candidates, layer and trigger
 * filters, the collider's own bounds, a closed form, and Bullet's shape test where no closed form
 * decides. The Check calls stop at the first hit, while the Overlap calls gather all hits, sorted
 * by serial, and turn the slots into ids. Raycast leaves the search to Bullet but applies the same
 * layer and trigger rules through its callback.
 */
#include "platform/physics/bullet/PhysicsSpaceImpl.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/ShapeOverlap.h"
#include "platform/physics/bullet/BroadphaseCandidates.h"
#include "platform/physics/bullet/BulletMath.h"
#include "platform/physics/bullet/BulletShapes.h"

// Queries: overlap tests and rays against the collider space, closed forms first.

namespace ember {

std::vector<std::uint32_t> PhysicsSpace::Impl::Overlapping(const ScaledShape& placed, std::uint32_t mask,
                                                           QueryTriggers triggers, bool firstOnly) {
    btVector3 lo, hi;
    BulletShapes::Bounds(placed, lo, hi);
    BroadphaseCandidates found;
    spaceBroadphase.aabbTest(lo, hi, found);
    std::unique_ptr<btConvexShape> shape;  // Bullet's form, made only if a closed form is missing
    const btTransform t = ShapeFrame(placed);
    std::vector<std::uint32_t> hits;
    for (std::uint32_t s : found.slots) {
        const ColliderRec& c = *colliders[s];
        // The shift binds tighter than the mask: with mask 5 (binary 101), layer 2 leaves a 1 and
        // passes, layer 1 leaves a 0 and is skipped.
        if (!(mask >> c.layer & 1u)) continue;
        if (c.trigger && triggers == QueryTriggers::Ignore) continue;
        // A broadphase candidate need not overlap by the collider's own bounds, so those are
        // compared before the dearer shape tests.
        if (!TestAabbAgainstAabb2(lo, hi, spaceBounds[s].lo, spaceBounds[s].hi)) continue;
        ShapeOverlap::Result r = ShapeOverlap::Test(placed, c.world);
        if (r == ShapeOverlap::Result::Apart) continue;
        if (r == ShapeOverlap::Result::Unknown) {
            // Built at the first undecided candidate and kept for the rest of the loop, so a query
            // settled by closed forms allocates no Bullet shape.
            if (!shape) shape = BulletShapes::Make(placed, false);
            if (!BulletShapes::Touch(shape.get(), t, c.spaceShape.get(), c.spaceObject->getWorldTransform()))
                continue;
        }
        hits.push_back(s);
        // This hit is whichever candidate came first, not the one with the lowest serial, so with
        // firstOnly the result only tells whether there is a hit.
        if (firstOnly) break;
    }
    // Sorting by serial keeps the order of results independent of how the broadphase happened to
    // visit its proxies.
    std::sort(hits.begin(), hits.end(), [this](std::uint32_t a, std::uint32_t b) {
        return colliders[a]->serial < colliders[b]->serial;
    });
    return hits;
}

std::vector<ColliderId> PhysicsSpace::Impl::ToIds(const std::vector<std::uint32_t>& slots) const {
    std::vector<ColliderId> ids;
    ids.reserve(slots.size());
    for (std::uint32_t s : slots) ids.push_back(IdOf(s));
    return ids;
}

// ---- public surface

namespace {

ScaledShape QueryBox(Vec3 center, Vec3 halfExtents, Quat rotation) {
    ScaledShape s;
    s.type = ShapeType::Box;
    s.center = center;
    s.rotation = glm::normalize(rotation);
    // Negative extents are mirrored and flat ones get a little thickness, so the box keeps a
    // volume: (-2, 0, 1) becomes (2, 0.0001, 1).
    s.halfExtents = glm::max(glm::abs(halfExtents), Vec3(1e-4f));
    return s;
}

ScaledShape QuerySphere(Vec3 center, float radius) {
    ScaledShape s;
    s.type = ShapeType::Sphere;
    s.center = center;
    // A radius of 0 becomes 0.0001, which makes the query nearly a point test.
    s.radius = std::max(std::fabs(radius), 1e-4f);
    return s;
}

}  // namespace

bool PhysicsSpace::CheckBox(Vec3 center, Vec3 halfExtents, Quat rotation, std::uint32_t layerMask,
                            QueryTriggers triggers) const {
    return !impl_->Overlapping(QueryBox(center, halfExtents, rotation), layerMask, triggers, true).empty();
}

bool PhysicsSpace::CheckSphere(Vec3 center, float radius, std::uint32_t layerMask,
                               QueryTriggers triggers) const {
    return !impl_->Overlapping(QuerySphere(center, radius), layerMask, triggers, true).empty();
}

std::vector<ColliderId> PhysicsSpace::OverlapSphere(Vec3 center, float radius, std::uint32_t layerMask,
                                                    QueryTriggers triggers) const {
    return impl_->ToIds(impl_->Overlapping(QuerySphere(center, radius), layerMask, triggers, false));
}

std::vector<ColliderId> PhysicsSpace::OverlapBox(Vec3 center, Vec3 halfExtents, Quat rotation,
                                                 std::uint32_t layerMask, QueryTriggers triggers) const {
    return impl_->ToIds(
        impl_->Overlapping(QueryBox(center, halfExtents, rotation), layerMask, triggers, false));
}

std::optional<RayHit> PhysicsSpace::Raycast(Vec3 origin, Vec3 direction, float maxDistance,
                                            std::uint32_t layerMask, QueryTriggers triggers) const {
    float len = glm::length(direction);
    // Written as negated comparisons so that a NaN length or distance is turned away too, along
    // with a zero direction.
    if (!(len > 1e-9f) || !(maxDistance > 0)) return std::nullopt;
    // An infinite distance is allowed and ends up here as 1e6. Left infinite, it would make the
    // end point NaN on each axis where the direction is 0.
    maxDistance = std::min(maxDistance, 1e6f);
    Vec3 dir = direction / len;
    btVector3 from = ToBt(origin), to = ToBt(origin + dir * maxDistance);
    struct Callback : btCollisionWorld::ClosestRayResultCallback {
        const Impl* impl;
        std::uint32_t mask;
        QueryTriggers triggers;
        Callback(const btVector3& f, const btVector3& t) : ClosestRayResultCallback(f, t) {}
        // Replaces Bullet's own group and mask test. Colliders refused here are not tested against
        // the ray, so they cannot hide one behind them.
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
            // The object's user index is its collider's slot, here and for the hit below.
            const Impl::ColliderRec& c = *impl->colliders[std::uint32_t(o->getUserIndex())];
            return (mask >> c.layer & 1u) && !(c.trigger && triggers == QueryTriggers::Ignore);
        }
    } cb(from, to);
    cb.impl = impl_.get();
    cb.mask = layerMask;
    cb.triggers = triggers;
    impl_->space.rayTest(from, to, cb);
    if (!cb.hasHit()) return std::nullopt;
    RayHit hit;
    hit.collider = impl_->IdOf(std::uint32_t(cb.m_collisionObject->getUserIndex()));
    hit.point = FromBt(cb.m_hitPointWorld);
    // A zero normal stays zero, since normalizing it would divide by zero.
    hit.normal = cb.m_hitNormalWorld.length2() > 0 ? FromBt(cb.m_hitNormalWorld.normalized()) : Vec3(0);
    // The fraction runs along the clamped ray, so the clamped length must be used: 0.25 of a 40
    // unit ray is 10, whatever the length of the direction passed in.
    hit.distance = cb.m_closestHitFraction * maxDistance;
    return hit;
}

}  // namespace ember
