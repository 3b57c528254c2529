#pragma once
#include <btBulletDynamicsCommon.h>

namespace ember {

// The solver's dynamics world. Bullet looks for predictive contacts of fast bodies every step,
// working out each body's next pose to do so, but it only ever sweeps bodies of a convex shape:
// every body here is a compound of its colliders, so that search never finds anything and is
// left out. Kinematic bodies' velocities are saved from the list of moving bodies rather than by
// visiting every object of the world, most of them static: a body here changes type only out of
// the world (it leaves and joins again).
class SolverWorld : public btDiscreteDynamicsWorld {
  public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

  protected:
    void createPredictiveContacts(btScalar) override { releasePredictiveContacts(); }
    void saveKinematicState(btScalar timeStep) override;
};

}  // namespace ember
