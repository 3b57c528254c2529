#include "platform/physics/PhysicsSpace.h"

#include "platform/log/Log.h"
#include "platform/physics/bullet/PhysicsSpaceImpl.h"

// The physics space's setup and world-wide settings, and the fixed step. Its other jobs live in
// PhysicsSpaceColliders, PhysicsSpaceBodies, PhysicsSpaceMovers, PhysicsSpaceTriggers and
// PhysicsSpaceQueries; the state they share is PhysicsSpace::Impl (PhysicsSpaceImpl.h).

namespace ember {

PhysicsSpace::Impl::Impl() {
    triggerFilter.impl = this;
    dynamics.getPairCache()->setOverlapFilterCallback(&solverFilter);
    space.getPairCache()->setOverlapFilterCallback(&triggerFilter);
    space.getPairCache()->setInternalGhostPairCallback(&triggerCandidates);
    dynamics.setGravity(btVector3(0, -9.81f, 0));
    // Piles of small boxes (meat) at a 50 Hz step need more solver work than Bullet's defaults
    // to come to rest: friction along two directions, remembered between steps, and twice
    // the iterations. Only contacts of dynamic bodies pay for it.
    dynamics.getSolverInfo().m_solverMode |=
        SOLVER_USE_2_FRICTION_DIRECTIONS | SOLVER_ENABLE_FRICTION_DIRECTION_CACHING;
    dynamics.getSolverInfo().m_numIterations = 20;
    // A body that stays under its sleeping thresholds for half a second sleeps, as in other
    // engines (Bullet's default of two seconds let a pile's slight sway keep it awake for many
    // more). Bullet keeps this one setting for the whole program.
    gDeactivationTime = 0.5f;
    // Bounds of moving things are stretched along their motion by half their own size times the
    // prediction, so a body walking or falling through a field of volumes re-enters the
    // broadphase trees (a reinsertion and a search of both trees) every few steps instead of
    // every step; the exact tests sort out the extra candidates. The collider space stretches
    // further (its candidates only feed exact trigger and query tests, while the solver's pairs
    // decide the order contacts are solved in), and further still for what falls or flies
    // (Place).
    solverBroadphase.m_prediction = 1;
    spaceBroadphase.m_prediction = kWalkingPrediction;
    // Bullet rebalances the tree of resting proxies a little every step, and after anything
    // comes to rest there by a hundredth of its leaves per step: in a scene of many thousand
    // colliders, where some animal always stops or starts, that was 1-2% of a frame spent in the
    // collider space's pair search. One pass per step keeps it in shape as well (the trigger
    // calls are the same, and the autopilot's 15-minute run ends in the same state).
    spaceBroadphase.m_fupdates = 0;
    // Every collider's bounds are set where it is placed (Place): the solver refreshes only the
    // bounds of bodies it moves, not of every island, rock and wall each step.
    dynamics.setForceUpdateAllAabbs(false);
}

PhysicsSpace::Impl::~Impl() {
    for (auto& c : colliders) {
        if (c->inSpace) space.removeCollisionObject(c->spaceObject.get());
        if (c->inSolver) dynamics.removeCollisionObject(c->solverObject.get());
    }
    for (auto& b : bodies)
        if (b->inSolver) LeaveSolver(*b);
}

PhysicsSpace::PhysicsSpace() : impl_(std::make_unique<Impl>()) {}
PhysicsSpace::~PhysicsSpace() = default;

void PhysicsSpace::SetGravity(Vec3 gravity) {
    impl_->dynamics.setGravity(ToBt(gravity));
    for (auto& b : impl_->bodies)
        if (b->alive && b->rigid && b->type == BodyType::Dynamic && !b->useGravity)
            b->rigid->setGravity(btVector3(0, 0, 0));
}

Vec3 PhysicsSpace::Gravity() const {
    return FromBt(impl_->dynamics.getGravity());
}

void PhysicsSpace::SetLayers(const PhysicsLayers& layers) {
    Impl& m = *impl_;
    m.layers = layers;
    std::vector<std::uint32_t> live;
    for (std::uint32_t s = 0; s < m.colliders.size(); ++s) {
        if (!m.colliders[s]->alive) continue;
        m.Reinsert(*m.colliders[s]);
        live.push_back(s);
    }
    for (std::uint32_t b = 0; b < m.bodies.size(); ++b)
        if (m.bodies[b]->alive) m.RebuildBody(b);
    m.parkingSettled = false;  // which layers meet may have changed
    m.EndIneligiblePairs(live);
}

const PhysicsLayers& PhysicsSpace::Layers() const {
    return impl_->layers;
}

void PhysicsSpace::SetTriggerListener(TriggerListener listener) {
    impl_->listener = std::move(listener);
}

// ---- stepping

void PhysicsSpace::Step(float dt) {
    Simulate(dt);
    UpdateTriggers();
}

void PhysicsSpace::Simulate(float dt) {
    Impl& m = *impl_;
    if (m.stepping) {
        Log::Error("Physics step requested from inside a trigger call; ignored");
        return;
    }
    if (dt > 0) m.Simulate(dt);
}

}  // namespace ember
