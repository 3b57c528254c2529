#pragma once
#include <btBulletCollisionCommon.h>

namespace ember {

// The solver's narrow phase for one broadphase pair. The broadphase keeps a pair while the
// stretched bounds of its two objects overlap, far longer than they touch, and Bullet runs the
// exact test on it every step all the same. Two boxes whose own bounds (each box with the contact
// margin, a moving body's stretched to where it is headed) are apart cannot touch: Bullet's box
// test would find a separating axis, add no contact and only refresh the old ones, so that is all
// done here. Every other pair goes through Bullet's own callback.
void SolverNearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                        const btDispatcherInfo& info);

}  // namespace ember
