#pragma once
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"

namespace ember {
class ParticleEffect;
}

namespace emberwood {

class UpgradePanel;

// The upgrade building. Its spot's trigger point shows the panel once the hunter has stood on
// it and hides it when the hunter walks off: the platform rises and parks the hunter on top,
// the camera takes the upgrade view and the buttons come in one after the other.
class UpgradeBuilding : public ember::Behaviour {
    EMBER_COMPONENT(UpgradeBuilding)
  public:
    ember::Ref<UpgradePanel> upgradePanel;
    ember::Ref<ember::GameObject> triggerPoint;
    ember::Ref<ember::ParticleEffect> onUpgradeParticle;  // played on every purchase
    bool canMove = false;

    void Start() override;

    void ShowUpgradePanel();
    void HideUpgradePanel();

  private:
    ember::Routine DavigaleEnumerator2();
    ember::Routine DavigaleEnumerator32();
};

}  // namespace emberwood
