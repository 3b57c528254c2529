#pragma once
#include <vector>

#include "platform/math/Rgba8.h"
#include "platform/reflect/EventList.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"

namespace ember {
class Animator;
class Image;
class Text;
}  // namespace ember

namespace emberwood {

class UpgradePanel;

// One button of the upgrade panel: the upgrade's icon, name, level and next price. It greys
// out while the upgrade is maxed or too dear, shrinks under the thumb, and buys on release.
class UpgradeBtn : public ember::Behaviour {
    EMBER_COMPONENT(UpgradeBtn)
  public:
    ember::Ref<ember::GameObject> iconHolder;
    ember::Ref<ember::Text> upgradeStatusTxt;
    ember::Ref<ember::Text> lvlTxt;
    ember::Ref<ember::Text> priceTxt;
    ember::Ref<UpgradePanel> ownerUpgradePanel;
    ember::EventList afterBuyUpgradeEvent;
    bool interactable = false;
    int upgradeStatsIndex = 0;
    ember::Ref<ember::GameObject> upgradeBtnTransform;
    ember::Ref<ember::Image> bgImg;
    ember::Ref<ember::Animator> animator;  // plays "Leave" when the panel closes
    ember::Rgba8 normalColor{255, 255, 255, 255};
    ember::Rgba8 pointerDownColor{200, 200, 200, 255};
    ember::Rgba8 disableColor{120, 120, 120, 255};

    void OnDisable() override;

    // Shows upgrade record `_upgradeStatsIndex` of the game manager as it is now.
    void SetUpBtn(int _upgradeStatsIndex);
    void OnPointerDown();
    void OnPointerUp();
    // Buys the next level: the effect, the price taken, every button of the panel set up again.
    void OnClickUpgrade();
    // The end of the leave animation.
    void HideUpgradePanel_OnEvent();

    // The level and prices seen at the last set-up.
    int ShownLevel() const { return upgradeIndex; }

  private:
    std::vector<int> pricesArr;
    int upgradeIndex = -1;
    ember::Ref<ember::GameObject> icon;  // made at the first set-up
};

}  // namespace emberwood
