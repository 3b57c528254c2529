/*
 * Gives each awake kinematic body its velocity for the step, worked out from how far its pose
 * moved over timeStep.
 */
#include "platform/physics/bullet/SolverWorld.h"

namespace ember {

void SolverWorld::saveKinematicState(btScalar timeStep) {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody* body = m_nonStaticRigidBodies[i];
        if (body->isKinematicObject() && body->getActivationState() != ISLAND_SLEEPING)
            body->saveKinematicState(timeStep);
    }
}

}  // namespace ember
