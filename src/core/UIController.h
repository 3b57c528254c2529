#pragma once
#include "core/InGamePanel.h"
#include "platform/anim/Animator.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/SceneSingleton.h"
#include "platform/ui/Text.h"

namespace emberwood {

// The game scene's user interface: the HUD panel and the money pop-up ("+12") shown when the
// player collects a pile of money.
class UIController : public ember::SceneSingleton<UIController> {
    EMBER_COMPONENT(UIController)
  public:
    ember::Ref<InGamePanel> inGamePanel;
    ember::Ref<ember::Text> moneyText;
    ember::Ref<ember::Animator> moneyPopUpAnim;

    void PopUpMoney(int moneyAmount);
};

}  // namespace emberwood
