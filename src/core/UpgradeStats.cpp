/*
 * Lists the record's fields under the names reflection knows them by; a field added to the struct
 * needs an entry here to be reflected too.
 */
#include "core/UpgradeStats.h"

namespace emberwood {

EMBER_DEFINE_TYPE(UpgradeStats)
void UpgradeStats::Reflect(ember::Reflector<UpgradeStats>& r) {
    r.Field("afterBuyUpgradeEvent", &UpgradeStats::afterBuyUpgradeEvent)
        .Field("upgradeIconPrefab", &UpgradeStats::upgradeIconPrefab)
        .Field("name", &UpgradeStats::name)
        .Field("upgradeIndex", &UpgradeStats::upgradeIndex)
        .Field("prices", &UpgradeStats::prices)
        .Field("values", &UpgradeStats::values);
}

}  // namespace emberwood
