#include "platform/physics/bullet/SolverWorld.h"

namespace ember {

void SolverWorld::createPredictiveContacts(btScalar timeStep) {
    releasePredictiveContacts();
    if (!getDispatchInfo().m_useContinuous) return;
    // Bullet's own test, on the position alone: how far the body's velocity takes it in a step,
    // worked out as Bullet works it out, against its threshold.
    fast_.resize(0);
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        const btScalar threshold = body->getCcdSquareMotionThreshold();
        if (threshold == 0 || !body->isActive() || body->isStaticOrKinematicObject()) continue;
        const btVector3& from = body->getWorldTransform().getOrigin();
        if ((from + body->getLinearVelocity() * timeStep - from).length2() > threshold) fast_.push_back(body);
    }
    if (fast_.size() > 0) createPredictiveContactsInternal(&fast_[0], fast_.size(), timeStep);
}

void SolverWorld::saveKinematicState(btScalar timeStep) {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        if (body->isKinematicObject() && body->getActivationState() != ISLAND_SLEEPING)
            body->saveKinematicState(timeStep);
    }
}

void SolverWorld::addCollisionObject(btCollisionObject* object, int group, int mask) {
    if (object->isStaticObject()) object->setActivationState(ISLAND_SLEEPING);
    btDiscreteDynamicsWorld::addCollisionObject(object, group, mask);
}

void SolverWorld::updateAabbs() {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        if (body->isActive()) updateSingleAabb(body);
    }
}

}  // namespace ember
