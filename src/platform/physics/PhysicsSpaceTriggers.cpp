#include "platform/physics/bullet/PhysicsSpaceImpl.h"

#include "platform/log/Log.h"
#include "platform/physics/bullet/BulletShapes.h"

// Trigger pairs: which collider pairs may make trigger calls, finding those that touch after a
// step, and handing the tracker's calls to the listener.

namespace ember {

bool PhysicsSpace::Impl::TriggerFilter::needBroadphaseCollision(btBroadphaseProxy* p0,
                                                                btBroadphaseProxy* p1) const {
    // A trigger and a body between the two, on layers that meet (the layers' matrix is symmetric).
    const auto g0 = std::uint32_t(p0->m_collisionFilterGroup), g1 = std::uint32_t(p1->m_collisionFilterGroup);
    const std::uint32_t either = g0 | g1;
    if (!(either & kProxyTrigger) || !(either & kProxyOnBody)) return false;
    if (!(std::uint32_t(p0->m_collisionFilterMask) >> (g1 & kProxyLayer) & 1u)) return false;
    // Only what is enabled and not being destroyed is in the space, with proxies made from its
    // record as it is now (Reinsert). Left to settle: two colliders on one body, which the
    // records do when the proxies' body numbers agree.
    if ((g0 >> kProxyBodyShift) != (g1 >> kProxyBodyShift)) return true;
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
    // Every candidate may make trigger calls: the filter let only such pairs in, and whatever
    // changes that (trigger flag, enabled, layer, body, destruction, the layers' matrix) takes the
    // collider out of the space and its pairs with it. Most candidates are apart, which their
    // bounds tell without the records; the bounds of the pair a few on are asked for ahead.
    constexpr std::size_t kAhead = 8;
    const std::vector<TriggerCandidates::Pair>& pairs = triggerCandidates.Pairs();
    const SpaceBounds* bounds = spaceBounds.data();
    const std::size_t n = pairs.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (i + kAhead < n) {
            __builtin_prefetch(&bounds[pairs[i + kAhead].first]);
            __builtin_prefetch(&bounds[pairs[i + kAhead].second]);
        }
        const auto [s0, s1] = pairs[i];
        if (!TestAabbAgainstAabb2(bounds[s0].lo, bounds[s0].hi, bounds[s1].lo, bounds[s1].hi)) continue;
        const ColliderRec& a = *colliders[s0];
        const ColliderRec& b = *colliders[s1];
        if (!BulletShapes::PlacedTouch(a.world, a.spaceShape.get(), a.spaceObject->getWorldTransform(),
                                       b.world, b.spaceShape.get(), b.spaceObject->getWorldTransform()))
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
