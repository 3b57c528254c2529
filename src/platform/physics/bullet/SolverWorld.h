#pragma once
#include <btBulletDynamicsCommon.h>

namespace ember {

// The solver's dynamics world. Bullet adds predictive contacts for bodies that would move further
// in a step than their swept-motion threshold, and to find them it works out the next pose of
// every moving body each step. Almost every body here is slower than that, so only the fast ones
// are handed to that search; what it finds is the same. Kinematic bodies' velocities are saved
// from the list of moving bodies rather than by visiting every object of the world, most of
// them static: a body here changes type only out of the world (it leaves and joins again).
//
// A static object never moves by itself, so it sleeps from the start, as Bullet puts static rigid
// bodies to sleep: a sleeping body resting on it is then not tested against it every step. And
// the per-step refresh of bounds only visits the rigid bodies: every other object (static solids,
// the movers' capsules) has its bounds set where it is placed.
class SolverWorld : public btDiscreteDynamicsWorld {
  public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    void addCollisionObject(btCollisionObject* object, int group, int mask) override;
    void updateAabbs() override;

  protected:
    void createPredictiveContacts(btScalar timeStep) override;
    void saveKinematicState(btScalar timeStep) override;

  private:
    btAlignedObjectArray<btRigidBody*> fast_;  // reused by every step
};

}  // namespace ember
