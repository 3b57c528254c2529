#include "building/RegisterBuildingTypes.h"

#include "building/BuildingSummary.h"
#include "building/Construction.h"
#include "building/StoredUpgrades.h"
#include "building/UpgradeBtn.h"
#include "building/UpgradeBuilding.h"
#include "building/UpgradeEffects.h"
#include "building/UpgradePanel.h"
#include "core/StartupHooks.h"

namespace emberwood {

void RegisterBuildingTypes() {
    Construction::StaticType();
    UpgradeBtn::StaticType();
    UpgradePanel::StaticType();
    UpgradeBuilding::StaticType();
    UpgradeEffects::StaticType();
    // Named so that it runs before the player's hook, which shows the bow and range volume of
    // the levels this one has made safe.
    StartupHooks::Set(StartupHooks::Moment::GameStart, "building", StoredUpgrades::ApplyAtStart);
    RegisterBuildingSummary();
}

}  // namespace emberwood
