/*
 * Registers the player's component types, along with a game-start hook that restores upgrades and
 * the player's summary provider.
 */
#include "player/RegisterPlayerTypes.h"

#include "core/StartupHooks.h"
#include "platform/log/Log.h"
#include "player/Arrow.h"
#include "player/CharAnimationEventController.h"
#include "player/CharacterAnimations.h"
#include "player/Indicator.h"
#include "player/PlayerController.h"
#include "player/PlayerMovement.h"
#include "player/PlayerSummary.h"

namespace emberwood {

namespace {

void RestorePlayerUpgrades() {
    if (PlayerController* player = PlayerController::instance) {
        player->RestoreUpgrades();
    } else {
        ember::Log::Warning("GameManager: no PlayerController in the scene; the shot damage is not restored");
    }
}

}  // namespace

// The hook is only stored here. RestorePlayerUpgrades looks up the PlayerController when it runs,
// so none has to exist at registration time.
void RegisterPlayerTypes() {
    PlayerController::StaticType();
    CharacterAnimations::StaticType();
    PlayerMovement::StaticType();
    Arrow::StaticType();
    Indicator::StaticType();
    CharAnimationEventController::StaticType();
    StartupHooks::Set(StartupHooks::Moment::GameStart, "player", RestorePlayerUpgrades);
    RegisterPlayerSummary();
}

}  // namespace emberwood
