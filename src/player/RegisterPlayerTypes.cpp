#include "player/RegisterPlayerTypes.h"

#include "player/CharacterAnimations.h"
#include "player/PlayerController.h"

namespace emberwood {

void RegisterPlayerTypes() {
    PlayerController::StaticType();
    CharacterAnimations::StaticType();
}

}  // namespace emberwood
