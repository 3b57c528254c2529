#pragma once
#include <vector>

#include "core/MaterialHudBox.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Behaviour.h"
#include "platform/ui/Joystick.h"

namespace emberwood {

// The HUD of the game scene: the movement joystick, the money counter and one counter per
// resource (at the resource's index). Counters of resources show "count / capacity" and hide
// at 0.
class InGamePanel : public ember::Behaviour {
    EMBER_COMPONENT(InGamePanel)
  public:
    ember::Ref<ember::Joystick> joystick;
    ember::Ref<MaterialHudBox> money_MaterialHudBox;
    std::vector<ember::Ref<MaterialHudBox>> resource_MaterialHudBoxList;

    // Shows the money and gives the label a short punch, unless one is still running.
    void UpdateMoneyCountTxt(int _value);
    // Shows `_value` / capacity on the resource's counter, or hides the counter at 0 or less.
    void UpdateResourceCountTxt(int _value, int resourceIndex);
    // Rewrites the raw-meat counter after the capacity changed; it stays shown or hidden.
    void UpdateMaxCapacityText();

  private:
    ember::Text* ResourceLabel(int resourceIndex, ember::GameObject** box);
};

}  // namespace emberwood
