/*
 * Spares pairs of boxes whose bounds are apart the full collision test in the solver's world. Such
 * a pair still gets its algorithm and has its stored contacts refreshed, while all other pairs go
 * to Bullet's default callback.
 */
#include "platform/physics/bullet/SolverNearCallback.h"

namespace ember {

void SolverNearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                        const btDispatcherInfo& info) {
    const btBroadphaseProxy* a = pair.m_pProxy0;
    const btBroadphaseProxy* b = pair.m_pProxy1;
    auto* objectA = static_cast<btCollisionObject*>(a->m_clientObject);
    auto* objectB = static_cast<btCollisionObject*>(b->m_clientObject);
    // The broadphase tree can keep stretched bounds, so a pair may exist while the bounds in its
    // proxies are apart.
    if (objectA->getCollisionShape()->getShapeType() != BOX_SHAPE_PROXYTYPE ||
        objectB->getCollisionShape()->getShapeType() != BOX_SHAPE_PROXYTYPE ||
        TestAabbAgainstAabb2(a->m_aabbMin, a->m_aabbMax, b->m_aabbMin, b->m_aabbMax) ||
        !dispatcher.needsCollision(objectA, objectB)) {
        btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
        return;
    }
    // As Bullet's callback: the pair's algorithm (and with it its contact store) is made the first
    // time round, so the stores keep the order they are made in.
    if (!pair.m_algorithm) {
        btCollisionObjectWrapper wrapA(nullptr, objectA->getCollisionShape(), objectA,
                                       objectA->getWorldTransform(), -1, -1);
        btCollisionObjectWrapper wrapB(nullptr, objectB->getCollisionShape(), objectB,
                                       objectB->getWorldTransform(), -1, -1);
        pair.m_algorithm = dispatcher.findAlgorithm(&wrapA, &wrapB, nullptr, BT_CONTACT_POINT_ALGORITHMS);
        if (!pair.m_algorithm) return;
    }
    static thread_local btManifoldArray manifolds;
    // getAllContactManifolds appends, so the list must be emptied first; resizing to zero keeps
    // its storage for the next pair.
    manifolds.resize(0);
    pair.m_algorithm->getAllContactManifolds(manifolds);
    for (int i = 0; i < manifolds.size(); ++i) {
        btPersistentManifold* m = manifolds[i];
        // Refreshing recomputes each point from the current transforms and drops those that have
        // drifted too far apart, so old contacts do not linger when the full test is skipped.
        if (m->getNumContacts() > 0)
            m->refreshContactPoints(m->getBody0()->getWorldTransform(), m->getBody1()->getWorldTransform());
    }
}

}  // namespace ember
