#pragma once
#include <vector>

#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"

namespace ember {
class Animator;
}

namespace emberwood {

class UpgradeBtn;

// The upgrade panel: one button per upgrade record, made the first time the panel opens (one
// every 0.1 s) and reused on every later opening.
class UpgradePanel : public ember::Behaviour {
    EMBER_COMPONENT(UpgradePanel)
  public:
    ember::Ref<ember::Animator> upgradePanelAnimator;  // plays "Leave" once the buttons have left
    ember::Ref<ember::GameObject> upgradeBtnPrefab;
    ember::Ref<ember::GameObject> upgradeBtnsCollector;
    std::vector<ember::Ref<UpgradeBtn>> upgradeBtnsList;
    ember::Ref<ember::GameObject> tutorialHandObj;
    ember::Ref<ember::GameObject> tutorialArrow;
    float buttonSpacing = 320;  // canvas units between the centres of neighbouring buttons

    void OnEnable() override;

    // Sets up every button: button i shows record i.
    void SetUpUpgradePanel();
    // The buttons leave one after the other, then the panel.
    void HideUpgradePanel();
    // The end of the panel's leave animation.
    void HideUpgradePanel_OnEvent();

  private:
    ember::Routine BtnSpawn();
    ember::Routine DavigaleEnumerator();
};

}  // namespace emberwood
