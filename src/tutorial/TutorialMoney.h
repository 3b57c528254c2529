#pragma once
#include "platform/reflect/TypeRegistry.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Behaviour.h"

namespace emberwood {

// The starting pile of money: its children are the bundles, each worth 5. Standing on the pile
// (its trigger point calls StartMoneyPickUp) flies the bundles to the hunter a few at a time;
// once none is left and every bundle has paid, step 0 is done. The pile's root is put away on
// every start after that. Each bundle's money and the number of bundles taken
// ("tutorialMoneyTaken") are stored together, and a start before step 0 is done takes those
// bundles off the pile: a game killed during the collection neither loses a bundle nor pays one
// twice.
class TutorialMoney : public ember::Behaviour {
    EMBER_COMPONENT(TutorialMoney)
  public:
    static constexpr int kBundleValue = 5;
    static constexpr const char* kTakenKey = "tutorialMoneyTaken";

    void OnEnable() override;
    // Collects the pile; a collection already running is left to finish.
    void StartMoneyPickUp();

    bool collecting() const { return !moneyGetRoutineFinished; }

  private:
    ember::Routine GetMoneyByDelayRoutine();
    // Sends the top bundle to the hunter; it pays when it lands.
    void FlyBundleToPlayer(ember::GameObject& bundle, ember::GameObject& player);

    // Takes the bundles an earlier run was paid for off the pile, once.
    void RemoveTakenBundles();

    bool moneyGetRoutineFinished = true;
    bool takenRemoved_ = false;
    int taken_ = 0;     // bundles that have paid, over every run
    int inFlight_ = 0;  // bundles on their way to the hunter
};

}  // namespace emberwood
