/*
 * Binds a resource's store key, count and price to named fields, so scene data can supply them.
 */
#include "core/ResourceStat.h"

namespace emberwood {

EMBER_DEFINE_TYPE(ResourceStat)
void ResourceStat::Reflect(ember::Reflector<ResourceStat>& r) {
    r.Field("resourceName", &ResourceStat::resourceName)
        .Field("resourceCount", &ResourceStat::resourceCount)
        .Field("perResourcePrice", &ResourceStat::perResourcePrice);
}

}  // namespace emberwood
