#pragma once
#include "platform/math/Math.h"
#include "platform/physics/CollisionFlags.h"
#include "platform/physics/MoverCollision.h"

namespace ember {

// The character mover's walk: a displacement is carried out in three legs — up by the step
// offset (and any upward part), sideways sliding along walls, then down again by what was
// climbed (and any downward part) — and the capsule is finally pushed out of anything it still
// overlaps. Ledges up to the step offset are climbed, walls are slid along, walkable ground
// or anything else under the capsule ends the downward leg (a mover does not slide down steep
// ground by itself). A step is kept only if what it lands on is touched no higher than the
// step offset above the feet; otherwise (the edge of something too tall) the move is made
// again without stepping.
class CharacterMover {
  public:
    struct Settings {
        float stepOffset = 0.3f;
        float slopeLimit = 45.0f;  // degrees
        float skinWidth = 0.01f;
        float halfHeight = 1.0f;  // capsule centre to feet
    };

    // Moves the capsule centre `centre` by `displacement`; returns which sides touched.
    static CollisionFlags Move(Vec3& centre, Vec3 displacement, const Settings& settings,
                               const MoverCollision& world);

  private:
    enum class Leg { Up, Side, Down };
    struct LegResult {
        float travelled = 0;
        bool landed = false;  // a downward leg that ended on something under the capsule
        Vec3 contact{0};      // where it landed
    };
    static LegResult Slide(Vec3& centre, Vec3 delta, Leg leg, const Settings& s, const MoverCollision& world,
                           CollisionFlags& flags);
    static CollisionFlags Legs(Vec3& centre, Vec3 displacement, bool stepping, const Settings& s,
                               const MoverCollision& world, bool& acceptable);
    static void Recover(Vec3& centre, const MoverCollision& world, CollisionFlags& flags);
};

}  // namespace ember
