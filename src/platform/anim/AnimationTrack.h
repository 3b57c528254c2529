#pragma once
#include <string>
#include <vector>

#include "platform/math/Math.h"

namespace ember {

// One animated property of one object below the animator: keyed values over clip time.
// Rotations are keyed as Euler angles in degrees and interpolated per angle, so a key pair
// can swing a limb further than half a turn.
class AnimationTrack {
  public:
    enum class Property { Position, Rotation, Scale };
    enum class Interpolation { Linear, Smooth, Step };
    struct Key {
        float time = 0;
        Vec3 value{0.0f};
    };

    std::string path;  // child path below the animator's object, "" for the object itself
    Property property = Property::Position;
    Interpolation interpolation = Interpolation::Linear;
    std::vector<Key> keys;  // ascending times
    int binding = -1;       // index into the controller's bindings
    // Filled by AnimatorController::Finish: every key holds one value, which Sample gives at
    // any finite time (a rotation's kept as its quaternion too).
    bool constant = false;
    Quat constantRotation{1, 0, 0, 0};

    // The keyed value at `time`; flat before the first key and after the last, and the first
    // key's value at a time that is not a number.
    Vec3 Sample(float time) const;
    float EndTime() const { return keys.empty() ? 0.0f : keys.back().time; }
    // Whether Sample gives the first key's value, to the bit, at every finite time: all keys
    // alike, finite, and without a -0 (which interpolating between two keys turns into +0).
    bool HoldsOneValue() const;
};

}  // namespace ember
