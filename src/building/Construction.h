#pragma once
#include <string>
#include <vector>

#include "core/ConstructionSite.h"
#include "platform/math/Math.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"

namespace ember {
class Text;
}

namespace emberwood {

// A building site: the hunter stands on its volume and pays money into it, a little at a time,
// until the price is reached; then the finished building appears, other parts of the world are
// shown or hidden, and the site stays built on every later start. A bridge site also raises the
// level reached. A site can wait, locked, until a level is reached. What is paid and whether
// the site is unlocked are stored under the name of the site's parent object, so every site
// needs a parent of its own name.
class Construction : public ConstructionSite {
    EMBER_COMPONENT(Construction)
  public:
    bool makePunchOnBuilt = false;
    bool makeCameraShake = false;
    ember::Ref<ember::GameObject> itemReceivePoint;  // where the flying money lands
    ember::Ref<ember::GameObject> builtObject;
    ember::Ref<ember::GameObject> hologram;
    std::vector<ember::Ref<ember::GameObject>> unhideObjectsListAfterBuilt;
    std::vector<ember::Ref<ember::GameObject>> hideObjectsListAfterBuilt;
    ember::Ref<ember::GameObject> playerKickPosition;
    bool isBridge = false;
    int levelIndex = 0;
    ember::Ref<ember::GameObject> UIBox;
    ember::Ref<ember::GameObject> priceBoxObj;
    ember::Ref<ember::GameObject> lockBoxObj;
    int constructionPrice = 0;
    int constructionHaveItems = 0;
    ember::Ref<ember::Text> priceTxt;
    bool needsUnlock = false;
    bool unlocked = false;
    int unlockLevelIndex = 0;
    ember::Ref<ember::Text> unlockTxt;
    // The money template is a unit brick that piles scale down; a flying bundle takes this size.
    ember::Vec3 moneyBundleScale{0.4f, 0.12f, 0.26f};

    void Start() override;

    void OnTriggerEnterConstruction();
    void OnTriggerExitConstruction();
    // One payment of up to `value` money, cut to what is missing and to the money held.
    void AddMoneyToConstruction(int value, ember::GameObject* moneySpawnPoint) override;
    void CheckSaves();
    // Opens the site once the stored level reached is high enough.
    void CheckOnUnlock();
    void UpdatePriceTxt();
    void ScaleUpUiBox();
    void ScaleDownUiBox();

    bool IsBuilt() const { return constructionHaveItems >= constructionPrice; }
    // The stem of this site's store keys: its parent's name.
    std::string SaveKey() const;

  private:
    void CheckOnFinishConstruction(bool withSaveSystem);
    ember::Routine CheckOnFinishRoutine();
    void FlyMoneyBundle();
    // A finished bridge raises the stored level reached and the level that unlocks sites
    // (neither ever goes down), and every locked site looks again.
    void StoreLevelReached();

    ember::RoutineHandle checkOnFinishCoroutine;
};

}  // namespace emberwood
