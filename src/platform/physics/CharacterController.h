#pragma once
#include "platform/physics/Collider.h"
#include "platform/physics/CollisionFlags.h"
#include "platform/physics/MoverDesc.h"

namespace ember {

// The character mover: an upright capsule (radius, total height, around `center`) that Move
// slides along solid colliders on layers its object's layer interacts with, climbing ledges up
// to `stepOffset` and treating surfaces steeper than `slopeLimit` (degrees) as walls. It moves
// its object at once. Disabled, it neither moves nor takes part in trigger calls. Colliders on
// its object and below it count as moving with it. Its capsule is never a trigger: the trigger
// flag it inherits is ignored.
class CharacterController : public Collider {
    EMBER_COMPONENT(CharacterController)
  public:
    CharacterController() : Collider(ShapeType::Capsule) {}

    // The mover's settings: capsule (centre, radius, height), step offset, slope limit and skin
    // width. Its position, layer, enabled flag and key come from its object and are filled in by
    // the physics world.
    MoverDesc mover{.center = Vec3(0)};

    CollisionFlags Move(Vec3 motion);
    // Whether the last Move ended touching something below.
    bool isGrounded() const { return (flags_ & CollisionBelow) != 0; }
    CollisionFlags collisionFlags() const { return flags_; }
    // Of the last Move: the distance actually travelled over the frame time.
    Vec3 velocity() const { return velocity_; }

    ColliderShape LocalShape() const override {
        return ColliderShape::Capsule(mover.radius, mover.height, 1, mover.center);
    }
    bool IsCharacterController() const override { return true; }

  private:
    friend class PhysicsWorld;
    CollisionFlags flags_ = CollisionNone;
    Vec3 velocity_{0};
    Vec3 writtenPosition_{0};
    Quat writtenRotation_{1, 0, 0, 0};
    MoverDesc pushedMover_;  // the settings last handed to the mover
};

}  // namespace ember
