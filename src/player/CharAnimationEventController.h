#pragma once
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Behaviour.h"

namespace emberwood {

// The crossbow's shooting animation events, for the hunter and every helper together: the
// shooting pose of the characters, and the release of the shot.
class CharAnimationEventController : public ember::Behaviour {
    EMBER_COMPONENT(CharAnimationEventController)
  public:
    // "Shoot" while the hunter walks, "ShootStanding" while it stands, on the hunter and every
    // helper.
    void PlayerShoot();
    // The release: the hunter's shot, and every helper shoots at the same moment.
    void ShootFromCrossbow();
};

}  // namespace emberwood
