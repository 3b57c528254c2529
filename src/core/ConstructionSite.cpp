/*
 * Registers the abstract site type, which has no reflected fields.
 */
#include "core/ConstructionSite.h"

namespace emberwood {

EMBER_DEFINE_TYPE(ConstructionSite)
void ConstructionSite::Reflect(ember::Reflector<ConstructionSite>&) {}

}  // namespace emberwood
