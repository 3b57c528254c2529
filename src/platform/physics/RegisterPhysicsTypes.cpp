/*
 * Calls StaticType once for the collider base, its three shapes, the rigid body and the character
 * controller, purely for the effect, as the results are dropped.
 */
#include "platform/physics/RegisterPhysicsTypes.h"

#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace ember {

void RegisterPhysicsTypes() {
    Collider::StaticType();
    BoxCollider::StaticType();
    SphereCollider::StaticType();
    CapsuleCollider::StaticType();
    Rigidbody::StaticType();
    CharacterController::StaticType();
}

}  // namespace ember
