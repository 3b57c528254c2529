#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <memory>

#include <btBulletCollisionCommon.h>

#include "platform/physics/ScaledShape.h"

namespace ember {

// Bullet shapes handed out by dimensions: colliders of one size (the thousands of meat pieces,
// a herd's hogs) share one shape for the collider space and one for the solver instead of
// holding two each. A shape never changes once made; it goes when its last collider lets go.
class SharedShapes {
  public:
    std::shared_ptr<btConvexShape> Get(const ScaledShape& s, bool forSolver);

  private:
    // The dimensions' exact bits (everything but the placement) and the solver flag.
    using Key = std::array<std::uint32_t, 8>;
    static Key KeyOf(const ScaledShape& s, bool forSolver);

    std::map<Key, std::weak_ptr<btConvexShape>> shapes_;
    std::size_t pruneAt_ = 64;  // forget the shapes no collider holds any more at this many entries
};

}  // namespace ember
