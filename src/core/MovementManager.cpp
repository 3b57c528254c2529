/*
 * Registers the hunter's walking and turning speeds as named fields for the scene data.
 */
#include "core/MovementManager.h"

namespace emberwood {

EMBER_DEFINE_TYPE(MovementManager)
void MovementManager::Reflect(ember::Reflector<MovementManager>& r) {
    r.Field("playerMoveSpeed", &MovementManager::playerMoveSpeed)
        .Field("playerRotationSpeed", &MovementManager::playerRotationSpeed);
}

}  // namespace emberwood
