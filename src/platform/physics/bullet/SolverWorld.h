#pragma once
#include <btBulletDynamicsCommon.h>

namespace ember {

// The solver's dynamics world. Bullet looks for predictive contacts of fast bodies every step,
// working out each body's next pose to do so, but it only ever sweeps bodies of a convex shape:
// every body here is a compound of its colliders, so that search never finds anything and is
// left out. Kinematic bodies' velocities are saved from the list of moving bodies rather than by
// visiting every object of the world, most of them static: a body here changes type only out of
// the world (it leaves and joins again).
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
    void createPredictiveContacts(btScalar) override { releasePredictiveContacts(); }
    void saveKinematicState(btScalar timeStep) override;
};

}  // namespace ember
