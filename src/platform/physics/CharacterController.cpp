/*
 * Ties the character's scene fields to its mover settings and passes moves on to the physics
 * world. The capsule fields go to the mover rather than the inherited shape, because LocalShape
 * builds its capsule from there.
 */
#include "platform/physics/CharacterController.h"

#include "platform/physics/PhysicsWorld.h"

namespace ember {

EMBER_DEFINE_TYPE(CharacterController)

void CharacterController::Reflect(Reflector<CharacterController>& r) {
    r.Base<Collider>()
        .Field("center", &CharacterController::mover, &MoverDesc::center)
        .Field("radius", &CharacterController::mover, &MoverDesc::radius)
        .Field("height", &CharacterController::mover, &MoverDesc::height)
        .Field("stepOffset", &CharacterController::mover, &MoverDesc::stepOffset)
        .Field("slopeLimit", &CharacterController::mover, &MoverDesc::slopeLimit)
        .Field("skinWidth", &CharacterController::mover, &MoverDesc::skinWidth);
}

CollisionFlags CharacterController::Move(Vec3 motion) {
    PhysicsWorld* world = physicsWorld();
    // CollisionNone therefore means either that nothing was touched or that no move was made.
    if (!world || !isActiveAndEnabled()) return CollisionNone;
    return world->Move(*this, motion);
}

}  // namespace ember
