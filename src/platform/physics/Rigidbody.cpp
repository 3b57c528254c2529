/*
 * Ties a rigid body component to the physics world: enabling adds it, disabling or destroying
 * removes it. The calls that change motion have the world sync the body first and then act on the
 * space through `body_`, while the reads go straight to the space. While `system_` is null,
 * changes are dropped and reads give zero or false.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

namespace ember {

EMBER_DEFINE_TYPE(Rigidbody)

void Rigidbody::Reflect(Reflector<Rigidbody>& r) {
    r.Field("mass", &Rigidbody::settings, &RigidbodySettings::mass)
        .Field("drag", &Rigidbody::settings, &RigidbodySettings::drag)
        .Field("angularDrag", &Rigidbody::settings, &RigidbodySettings::angularDrag)
        .Field("useGravity", &Rigidbody::settings, &RigidbodySettings::useGravity)
        .Field("isKinematic", &Rigidbody::settings, &RigidbodySettings::isKinematic);
}

Rigidbody::~Rigidbody() {
    // A component that was never enabled has no system to leave.
    if (system_) system_->Remove(*this);
}

void Rigidbody::OnEnable() {
    gameObject().world().System<PhysicsWorld>().Add(*this);
}

void Rigidbody::OnDisable() {
    if (system_) system_->Remove(*this);
}

void Rigidbody::AddForce(Vec3 force, ForceMode mode) {
    // A push without a system is lost, not kept until the body is enabled.
    if (!system_) return;
    system_->SyncBody(*this);
    system_->space().AddForce(body_, force, mode);
}

Vec3 Rigidbody::velocity() const {
    return system_ ? system_->space().Velocity(body_) : Vec3(0);
}

void Rigidbody::SetVelocity(Vec3 v) {
    if (!system_) return;
    system_->SyncBody(*this);
    system_->space().SetVelocity(body_, v);
}

Vec3 Rigidbody::angularVelocity() const {
    return system_ ? system_->space().AngularVelocity(body_) : Vec3(0);
}

void Rigidbody::SetAngularVelocity(Vec3 w) {
    if (!system_) return;
    system_->SyncBody(*this);
    system_->space().SetAngularVelocity(body_, w);
}

bool Rigidbody::IsSleeping() const {
    return system_ && system_->space().IsSleeping(body_);
}

}  // namespace ember
