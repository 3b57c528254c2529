#include "player/RegisterPlayerTypes.h"

#include "player/PlayerController.h"

namespace emberwood {

void RegisterPlayerTypes() {
    PlayerController::StaticType();
}

}  // namespace emberwood
