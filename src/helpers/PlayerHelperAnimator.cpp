/*
 * Passes the PlaceMeat animation event to the referenced helper, if there is one; the helper
 * ignores repeats while its dajdoma flag is set.
 */
#include "helpers/PlayerHelperAnimator.h"

#include "helpers/PlayerHelperController.h"

namespace emberwood {

EMBER_DEFINE_TYPE(PlayerHelperAnimator)
void PlayerHelperAnimator::Reflect(ember::Reflector<PlayerHelperAnimator>& r) {
    r.Field("playerHelper", &PlayerHelperAnimator::playerHelper)
        .Method("PlaceMeat", &PlayerHelperAnimator::PlaceMeat);
}

void PlayerHelperAnimator::PlaceMeat() {
    if (PlayerHelperController* helper = playerHelper.Get()) helper->PlaceMeat();
}

}  // namespace emberwood
