#include "player/RegisterPlayerTypes.h"

#include "player/CharacterAnimations.h"
#include "player/PlayerController.h"
#include "player/PlayerMovement.h"

namespace emberwood {

void RegisterPlayerTypes() {
    PlayerController::StaticType();
    CharacterAnimations::StaticType();
    PlayerMovement::StaticType();
}

}  // namespace emberwood
