#include "platform/physics/bullet/SolverWorld.h"

namespace ember {

void SolverWorld::saveKinematicState(btScalar timeStep) {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        if (body->isKinematicObject() && body->getActivationState() != ISLAND_SLEEPING)
            body->saveKinematicState(timeStep);
    }
}

void SolverWorld::addCollisionObject(btCollisionObject* object, int group, int mask) {
    btDiscreteDynamicsWorld::addCollisionObject(object, group, mask);
    if (object->isStaticObject()) updateSingleAabb(object);
}

void SolverWorld::updateAabbs() {
    for (int i = 0; i < m_collisionObjects.size(); ++i) {
        btCollisionObject* object = m_collisionObjects[i];
        if (!object->isActive()) continue;
        if (object->isStaticObject()) {
            btBroadphaseProxy* proxy = object->getBroadphaseHandle();
            const btVector3 lo = proxy->m_aabbMin, hi = proxy->m_aabbMax;
            m_broadphasePairCache->setAabb(proxy, lo, hi, m_dispatcher1);
        } else {
            updateSingleAabb(object);
        }
    }
}

}  // namespace ember
