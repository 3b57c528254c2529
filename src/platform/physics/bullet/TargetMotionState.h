#pragma once
#include <btBulletDynamicsCommon.h>

namespace ember {

// Kinematic bodies are driven through their motion state: Bullet reads the target at the start
// of each step and derives the velocity that pushes dynamic bodies.
struct TargetMotionState : btMotionState {
    btTransform target = btTransform::getIdentity();
    void getWorldTransform(btTransform& out) const override { out = target; }
    void setWorldTransform(const btTransform&) override {}
};

}  // namespace ember
