#pragma once
#include <cstdint>

#include "platform/math/Math.h"
#include "platform/physics/ColliderPose.h"
#include "platform/physics/ColliderSettings.h"
#include "platform/physics/PhysicsHandle.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Behaviour.h"

namespace ember {

class PhysicsWorld;
class Rigidbody;

// Base of the colliders. A collider joins the physics world when it is enabled and its object
// active, and leaves it when either goes off. Its shape, trigger flag and layer (its object's)
// are plain values the physics world reads at every fixed step; its object's transform places
// it, scale included. A collider moves with the nearest Rigidbody or CharacterController on its
// object or an ancestor; without one it is static.
class Collider : public Behaviour {
    EMBER_COMPONENT(Collider)
  public:
    // Shape and trigger flag; pose, layer and body come from its object.
    ColliderSettings settings;

    ~Collider() override;

    // The rigid body this collider moves with, if any.
    Rigidbody* attachedRigidbody() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // The shape in its object's local space, before the object's scale.
    virtual ColliderShape LocalShape() const = 0;
    virtual bool IsCharacterController() const { return false; }

  protected:
    explicit Collider(ShapeType type) { settings.shape.type = type; }
    PhysicsWorld* physicsWorld() const { return system_; }

  private:
    friend class PhysicsWorld;
    PhysicsWorld* system_ = nullptr;
    ColliderId id_;
    MoverId moverId_;  // set for a character controller: its collider is the mover's capsule
    bool on_ = false;  // enabled in the physics world
    int slot_ = -1;    // index in the physics world's collider list
    // What the physics world last handed over, to see what game code changed.
    ColliderSettings pushed_;
    int layer_ = 0;
    BodyId body_;
    std::uint64_t chain_ = 0;
    std::uint64_t epoch_ = 0;
    // The pose last handed over while the collider stood alone (PhysicsWorld::AsHandedOver).
    ColliderPose staticPose_;
    bool staticPosed_ = false;
    // It rides the rigid body of its own object, placed as handed over: only its scale (in
    // staticPose_) and parent chain can change that.
    bool onOwnBody_ = false;
};

}  // namespace ember
