/*
 * Calls StaticType on the four carrying components, so that their reflected fields and methods are
 * registered.
 */
#include "carrying/RegisterCarryingTypes.h"

#include "carrying/CashPlace.h"
#include "carrying/Resource.h"
#include "carrying/Stacker.h"
#include "carrying/Wobblinger.h"

namespace emberwood {

void RegisterCarryingTypes() {
    Stacker::StaticType();
    Resource::StaticType();
    Wobblinger::StaticType();
    CashPlace::StaticType();
}

}  // namespace emberwood
