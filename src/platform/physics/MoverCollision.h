#pragma once
#include <optional>

#include "platform/math/Math.h"

namespace ember {

// What a character mover needs to know about the solid world around its capsule. Positions are
// the capsule's centre; the capsule itself is fixed by whoever implements this.
class MoverCollision {
  public:
    struct Hit {
        float fraction = 1;    // of the way from `from` to `to` where the capsule first touches
        Vec3 normal{0, 1, 0};  // of the surface touched, pointing back at the capsule
        Vec3 point{0};         // where it is touched
    };

    virtual ~MoverCollision() = default;
    // First solid surface the capsule meets on the way, ignoring surfaces it moves away from.
    virtual std::optional<Hit> Sweep(Vec3 from, Vec3 to) const = 0;
    // The shortest push that takes the capsule out of every solid it overlaps (zero when free).
    virtual Vec3 Separation(Vec3 centre) const = 0;
};

}  // namespace ember
