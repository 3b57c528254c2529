#pragma once
#include <btBulletDynamicsCommon.h>

namespace ember {

// The solver's dynamics world. Bullet looks for predictive contacts of fast bodies every step,
// working out each body's next pose to do so, but it only ever sweeps bodies of a convex shape:
// every body here is a compound of its colliders, so that search never finds anything and is
// left out.
class SolverWorld : public btDiscreteDynamicsWorld {
  public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

  protected:
    void createPredictiveContacts(btScalar) override { releasePredictiveContacts(); }
};

}  // namespace ember
