#include "platform/physics/CharacterController.h"

#include "platform/physics/PhysicsWorld.h"

namespace ember {

EMBER_DEFINE_TYPE(CharacterController)

void CharacterController::Reflect(Reflector<CharacterController>& r) {
    r.Base<Collider>()
        .Field("radius", &CharacterController::radius)
        .Field("height", &CharacterController::height)
        .Field("stepOffset", &CharacterController::stepOffset)
        .Field("slopeLimit", &CharacterController::slopeLimit)
        .Field("skinWidth", &CharacterController::skinWidth);
}

CollisionFlags CharacterController::Move(Vec3 motion) {
    PhysicsWorld* world = physicsWorld();
    if (!world || !isActiveAndEnabled()) return CollisionNone;
    return world->Move(*this, motion);
}

}  // namespace ember
