#pragma once
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Behaviour.h"

namespace emberwood {

// What each upgrade does when bought, bound in the upgrade records' event lists: more damage
// and the next bow model, more carrying capacity, one more helper hunter. Each stores its new
// level and value at once. Lives beside the game manager, whose records it changes.
class UpgradeEffects : public ember::Behaviour {
    EMBER_COMPONENT(UpgradeEffects)
  public:
    void Upgrade_Damage();
    void Upgrade_Capacity();
    void Upgrade_Hunter();

    // How many raw-meat items one helper may carry: the whole part of the capacity shared by
    // every helper slot, hired or not; 0 without slots.
    static int HelperCapacity(float maxCapacity, int helperSlots);

  private:
    // Stores record `upgradeTypeIndex`'s level under its name + "upgradeIndex", then `value`
    // under its name.
    template <class T>
    static void SaveUpgrade(int upgradeTypeIndex, T value);
};

}  // namespace emberwood
