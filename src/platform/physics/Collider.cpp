/*
 * Passes a collider's enabling, disabling and destruction on to the physics world. Enabling finds
 * that world through the object's scene world; the other calls go through system_, which nothing
 * here sets, and do nothing while it is null.
 */
#include "platform/physics/Collider.h"

#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"

namespace ember {

EMBER_DEFINE_TYPE(Collider)

void Collider::Reflect(Reflector<Collider>& r) {
    r.Field("isTrigger", &Collider::settings, &ColliderSettings::isTrigger);
}

Collider::~Collider() {
    if (system_) system_->Forget(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
    return system_ ? system_->RigidbodyOf(body_) : nullptr;
}

void Collider::OnEnable() {
    gameObject().world().System<PhysicsWorld>().Enable(*this);
}

void Collider::OnDisable() {
    if (system_) system_->Disable(*this);
}

void Collider::OnDestroy() {
    if (system_) system_->Remove(*this);
}

}  // namespace ember
