/*
 * Tells a mover how far its capsule gets along a straight move and which way to push it out of
 * what it overlaps. Both answers come from the collider space, with the capsule at identity
 * rotation, and both drop the colliders that Blocks refuses. Neither moves anything: the caller
 * applies the returned hit or offset.
 */
#include "platform/physics/bullet/MoverWorld.h"

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include "platform/physics/bullet/BroadphaseCandidates.h"
#include "platform/physics/bullet/BulletMath.h"

namespace ember {

std::optional<MoverCollision::Hit> PhysicsSpace::Impl::MoverWorld::Sweep(Vec3 from, Vec3 to) const {
    struct Callback : btCollisionWorld::ConvexResultCallback {
        const MoverWorld* world;
        btVector3 direction;
        btVector3 normal{0, 1, 0};
        btVector3 point{0, 0, 0};
        // Takes the place of Bullet's group and mask test, because the proxies here carry a packed
        // layer, trigger flag and body number instead of plain filter bits.
        bool needsCollision(btBroadphaseProxy* proxy) const override {
            auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
            return world->Blocks(std::uint32_t(o->getUserIndex()));
        }
        btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
            // The normal has to be in world space like the direction it is compared with. A
            // refused hit hands back the fraction unchanged, so a blocking surface farther along
            // can still be found.
            btVector3 n = normalInWorldSpace
                              ? r.m_hitNormalLocal
                              : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
            // A surface we move along or away from does not stop us.
            if (n.dot(direction) >= -1e-4f) return m_closestHitFraction;
            m_closestHitFraction = r.m_hitFraction;
            normal = n;
            point = r.m_hitPointLocal;  // world space for convex sweeps
            return r.m_hitFraction;
        }
    } cb;
    cb.world = this;
    cb.direction = ToBt(to - from).normalized();
    impl_.space.convexSweepTest(capsule_, Frame(from, Quat(1, 0, 0, 0)), Frame(to, Quat(1, 0, 0, 0)), cb);
    if (!cb.hasHit()) return std::nullopt;
    btVector3 n = cb.normal.length2() > 1e-12f ? cb.normal.normalized() : btVector3(0, 1, 0);
    return Hit{cb.m_closestHitFraction, FromBt(n), FromBt(cb.point)};
}

Vec3 PhysicsSpace::Impl::MoverWorld::Separation(Vec3 centre) const {
    btTransform t = Frame(centre, Quat(1, 0, 0, 0));
    btVector3 lo, hi;
    capsule_->getAabb(t, lo, hi);
    BroadphaseCandidates found;
    impl_.spaceBroadphase.aabbTest(lo, hi, found);
    // The deepest overlap first; the caller repeats until free.
    btVector3 best(0, 0, 0);
    for (std::uint32_t s : found.slots) {
        if (!Blocks(s)) continue;
        const Impl::ColliderRec& c = *impl_.colliders[s];
        btGjkEpaSolver2::sResults r;
        btVector3 guess = t.getOrigin() - c.spaceObject->getWorldTransform().getOrigin();
        // With coinciding origins the search starts upwards.
        if (guess.fuzzyZero()) guess = btVector3(0, 1, 0);
        if (!btGjkEpaSolver2::Penetration(capsule_, t, c.spaceShape.get(), c.spaceObject->getWorldTransform(),
                                          guess, r))
            continue;
        // The witness points lie as far apart as the overlap is deep, so the longest push belongs
        // to the deepest overlap.
        btVector3 push = r.witnesses[1] - r.witnesses[0];
        if (push.length2() > best.length2()) best = push;
    }
    float len = best.length();
    // A zero result means there is nothing to leave, and returning here also avoids dividing by
    // zero below.
    if (len < 1e-6f) return Vec3(0);
    // Goes 0.0001 beyond the depth, so an overlap of 0.05 is pushed by 0.0501 and does not end in
    // exact contact.
    return FromBt(best * ((len + 1e-4f) / len));
}

}  // namespace ember
