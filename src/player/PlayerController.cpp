#include "player/PlayerController.h"

namespace emberwood {

PlayerController* PlayerController::instance = nullptr;

EMBER_DEFINE_TYPE(PlayerController)
void PlayerController::Reflect(ember::Reflector<PlayerController>& r) {
    r.Field("damage", &PlayerController::damage)
        .Field("bowUpgrades", &PlayerController::bowUpgrades)
        .Field("ranges", &PlayerController::ranges)
        .Field("stacker", &PlayerController::stacker);
}

PlayerController::~PlayerController() {
    if (instance == this) instance = nullptr;
}

void PlayerController::Awake() {
    instance = this;
}

void PlayerController::OnDestroy() {
    if (instance == this) instance = nullptr;
}

}  // namespace emberwood
