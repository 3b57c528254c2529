#include "platform/physics/bullet/PhysicsSpaceImpl.h"

#include "platform/log/Log.h"
#include "platform/physics/bullet/BulletShapes.h"

// Trigger pairs: which collider pairs may make trigger calls, finding those that touch after a
// step, and handing the tracker's calls to the listener.

namespace ember {

namespace {

// Where Bullet keeps a collision object's user index (the collider's slot), to ask for it early.
struct UserIndexOf : btCollisionObject {
    static const int* In(const btCollisionObject* o) { return &(o->*(&UserIndexOf::m_userIndex)); }
};

}  // namespace

bool PhysicsSpace::Impl::TriggerFilter::needBroadphaseCollision(btBroadphaseProxy* p0,
                                                                btBroadphaseProxy* p1) const {
    // A trigger and a body between the two, on layers that meet; the records decide the rest.
    const int either = p0->m_collisionFilterGroup | p1->m_collisionFilterGroup;
    if (!(either & kProxyTrigger) || !(either & kProxyOnBody)) return false;
    if (!(std::uint32_t(p0->m_collisionFilterMask) >> (p1->m_collisionFilterGroup & kProxyLayer) & 1u))
        return false;
    auto* o0 = static_cast<btCollisionObject*>(p0->m_clientObject);
    auto* o1 = static_cast<btCollisionObject*>(p1->m_clientObject);
    return impl->TriggerEligible(*impl->colliders[o0->getUserIndex()], *impl->colliders[o1->getUserIndex()]);
}

void PhysicsSpace::Impl::Deliver(const std::vector<TriggerTracker::Call>& calls) {
    if (calls.empty()) return;
    TriggerListener sink = listener;
    for (const auto& call : calls)
        if (tracker.Claim(call) && sink) sink(call.event);
}

void PhysicsSpace::Impl::EndIneligiblePairs(std::uint32_t slot) {
    ColliderId id = IdOf(slot);
    Deliver(tracker.EndPairsIf([&](ColliderId a, ColliderId b) {
        if (a != id && b != id) return false;
        ColliderRec* ra = Find(a);
        ColliderRec* rb = Find(b);
        return !ra || !rb || !TriggerEligible(*ra, *rb);
    }));
}

void PhysicsSpace::Impl::EndIneligiblePairs(const std::vector<std::uint32_t>& slots) {
    for (std::uint32_t s : slots)
        if (colliders[s]->alive) EndIneligiblePairs(s);
}

void PhysicsSpace::Impl::CollectTouching(std::vector<TriggerTracker::Overlap>& touching) {
    space.computeOverlappingPairs();
    btBroadphasePairArray& pairs = spaceBroadphase.getOverlappingPairCache()->getOverlappingPairArray();
    // Each pair leads through its two proxies and collision objects to the two records, each a
    // read from far off in memory that waits for the one before. So the pipeline below asks for
    // them ahead: the proxies of the pair kFar on, the objects of the pair kMid on (their proxies
    // arrived meanwhile), the records of the pair kNear on.
    constexpr int kFar = 24, kMid = 16, kNear = 8;
    const int n = pairs.size();
    auto askForRecord = [](const ColliderRec& c) {  // the parts read below
        __builtin_prefetch(&c.generation);
        __builtin_prefetch(&c.trigger);
        __builtin_prefetch(&c.lo);
    };
    auto object = [&pairs](int i, int side) {
        const btBroadphaseProxy* p = side == 0 ? pairs[i].m_pProxy0 : pairs[i].m_pProxy1;
        return static_cast<const btCollisionObject*>(p->m_clientObject);
    };
    for (int i = 0; i < n; ++i) {
        if (i + kFar < n) {
            __builtin_prefetch(pairs[i + kFar].m_pProxy0);
            __builtin_prefetch(pairs[i + kFar].m_pProxy1);
        }
        if (i + kMid < n) {
            __builtin_prefetch(UserIndexOf::In(object(i + kMid, 0)));
            __builtin_prefetch(UserIndexOf::In(object(i + kMid, 1)));
        }
        if (i + kNear < n) {
            askForRecord(*colliders[std::uint32_t(object(i + kNear, 0)->getUserIndex())]);
            askForRecord(*colliders[std::uint32_t(object(i + kNear, 1)->getUserIndex())]);
        }
        const btCollisionObject* o0 = object(i, 0);
        const btCollisionObject* o1 = object(i, 1);
        std::uint32_t s0 = std::uint32_t(o0->getUserIndex()), s1 = std::uint32_t(o1->getUserIndex());
        const ColliderRec& a = *colliders[s0];
        const ColliderRec& b = *colliders[s1];
        if (!TriggerEligible(a, b)) continue;
        if (!TestAabbAgainstAabb2(a.lo, a.hi, b.lo, b.hi)) continue;
        if (!BulletShapes::PlacedTouch(a.world, a.spaceShape.get(), o0->getWorldTransform(), b.world,
                                       b.spaceShape.get(), o1->getWorldTransform()))
            continue;
        if (a.serial < b.serial)
            touching.push_back({a.serial, b.serial, IdOf(s0), IdOf(s1)});
        else
            touching.push_back({b.serial, a.serial, IdOf(s1), IdOf(s0)});
    }
}

void PhysicsSpace::Impl::UpdateTriggers() {
    touching.clear();
    CollectTouching(touching);
    Deliver(tracker.Update(touching));
}

// ---- public surface

void PhysicsSpace::UpdateTriggers() {
    Impl& m = *impl_;
    if (m.stepping) {
        Log::Error("Physics step requested from inside a trigger call; ignored");
        return;
    }
    m.stepping = true;
    m.UpdateTriggers();
    m.stepping = false;
}

std::size_t PhysicsSpace::TriggerPairCount() const {
    return impl_->tracker.PairCount();
}

}  // namespace ember
