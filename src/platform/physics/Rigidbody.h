#pragma once
#include "platform/math/Math.h"
#include "platform/physics/ForceMode.h"
#include "platform/physics/PhysicsHandle.h"
#include "platform/physics/RigidbodySettings.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Behaviour.h"

namespace ember {

class PhysicsWorld;

// Makes its object, and the colliders on it and below it, a rigid body. A dynamic body is moved
// by the simulation and writes its pose back to its object at every fixed step; a kinematic one
// follows its object and pushes dynamic bodies aside. The tuning values are plain fields read at
// every fixed step; AddForce and the velocity calls see changes made just before them (a body
// made dynamic and pushed in one go).
class Rigidbody : public Behaviour {
    EMBER_COMPONENT(Rigidbody)
  public:
    RigidbodySettings settings;

    ~Rigidbody() override;

    // Force and Acceleration act through the next fixed step, Impulse and VelocityChange at once.
    // A kinematic or disabled body ignores it.
    void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
    Vec3 velocity() const;
    void SetVelocity(Vec3 velocity);
    Vec3 angularVelocity() const;  // radians per second
    void SetAngularVelocity(Vec3 angularVelocity);
    bool IsSleeping() const;

    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class PhysicsWorld;
    PhysicsWorld* system_ = nullptr;
    BodyId body_;
    int slot_ = -1;
    // What the physics world last handed over or wrote back.
    RigidbodySettings pushed_;
    Vec3 writtenPosition_{0};
    Quat writtenRotation_{1, 0, 0, 0};
    Vec3 simulatedPosition_{0};
    Quat simulatedRotation_{1, 0, 0, 0};
};

}  // namespace ember
