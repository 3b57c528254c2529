#pragma once
#include "platform/reflect/TypeRegistry.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Behaviour.h"

namespace emberwood {

// The starting pile of money: its children are the bundles, each worth 5. Standing on the pile
// (its trigger point calls StartMoneyPickUp) flies the bundles to the hunter a few at a time;
// once none is left, step 0 is done. The pile's root is put away on every start after that.
class TutorialMoney : public ember::Behaviour {
    EMBER_COMPONENT(TutorialMoney)
  public:
    static constexpr int kBundleValue = 5;

    void OnEnable() override;
    // Collects the pile; a collection already running is left to finish.
    void StartMoneyPickUp();

    bool collecting() const { return !moneyGetRoutineFinished; }

  private:
    ember::Routine GetMoneyByDelayRoutine();
    // Sends the top bundle to the hunter; it pays when it lands.
    void FlyBundleToPlayer(ember::GameObject& bundle, ember::GameObject& player);

    bool moneyGetRoutineFinished = true;
};

}  // namespace emberwood
