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
// A static object never moves by itself and has its bounds set where it is placed, so the
// per-step refresh of bounds hands the broadphase the bounds it already has instead of working
// them out again. It still hands them over: that keeps the object among the broadphase's moving
// ones, and the order pairs are found in, and so the solver's results, stay as they were (letting
// the static objects settle into the broadphase's fixed set made piles of meat come to rest
// less often).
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
