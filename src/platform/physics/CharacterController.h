#pragma once
#include "platform/physics/Collider.h"
#include "platform/physics/CollisionFlags.h"

namespace ember {

// The character mover: an upright capsule (radius, total height, around `center`) that Move
// slides along solid colliders on layers its object's layer interacts with, climbing ledges up
// to `stepOffset` and treating surfaces steeper than `slopeLimit` (degrees) as walls. It moves
// its object at once. Disabled, it neither moves nor takes part in trigger calls. Colliders on
// its object and below it count as moving with it.
class CharacterController : public Collider {
    EMBER_COMPONENT(CharacterController)
  public:
    float radius = 0.5f;
    float height = 2.0f;
    float stepOffset = 0.3f;
    float slopeLimit = 45.0f;
    float skinWidth = 0.01f;

    CollisionFlags Move(Vec3 motion);
    // Whether the last Move ended touching something below.
    bool isGrounded() const { return (flags_ & CollisionBelow) != 0; }
    CollisionFlags collisionFlags() const { return flags_; }
    // Of the last Move: the distance actually travelled over the frame time.
    Vec3 velocity() const { return velocity_; }

    ColliderShape LocalShape() const override { return ColliderShape::Capsule(radius, height, 1, center); }
    bool IsCharacterController() const override { return true; }

  private:
    friend class PhysicsWorld;
    CollisionFlags flags_ = CollisionNone;
    Vec3 velocity_{0};
    Vec3 writtenPosition_{0};
    Quat writtenRotation_{1, 0, 0, 0};
    // Settings last handed to the mover.
    Vec3 center_{0};
    float radius_ = 0, height_ = 0, stepOffset_ = 0, slopeLimit_ = 0, skinWidth_ = 0;
};

}  // namespace ember
