/*
 * Touches StaticType on the two helper components and then registers the helpers' summary, all
 * from one entry point.
 */
#include "helpers/RegisterHelpersTypes.h"

#include "helpers/HelpersSummary.h"
#include "helpers/PlayerHelperAnimator.h"
#include "helpers/PlayerHelperController.h"

namespace emberwood {

void RegisterHelpersTypes() {
    PlayerHelperController::StaticType();
    PlayerHelperAnimator::StaticType();
    RegisterHelpersSummary();
}

}  // namespace emberwood
