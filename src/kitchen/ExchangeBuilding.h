#pragma once
#include "carrying/Stacker.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/render/ParticleEffect.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/GameObject.h"

namespace emberwood {

// The shop counter. Standing on its exchange spot sells the raw meat on the hunter's back at
// once, each piece for money boxes on the counter's money stack, taking more pieces per step
// the longer the hunter stays; standing on the serving spot lays the cooked meat in the
// hunter's hands on the counter for the customers; standing on the money spot flies the money
// boxes to the hunter, one money each. The number of boxes waiting is stored under
// "MoneyCountExchange" and restored at start.
class ExchangeBuilding : public ember::Behaviour {
    EMBER_COMPONENT(ExchangeBuilding)
  public:
    static constexpr const char* kStoredBoxesKey = "MoneyCountExchange";

    ember::Ref<Stacker> stacker;             // the money stack
    ember::Ref<Stacker> counterMeatStacker;  // cooked meat waiting for customers
    ember::Ref<ember::GameObject> meshTrans;
    ember::Ref<ember::GameObject> resourceReceivePoint;
    bool havePriceBox = false;
    ember::Ref<ember::GameObject> pricesBoxObj;
    ember::Ref<ember::GameObject> priceBoxCollector;
    ember::Ref<ember::GameObject> priceBoxPrefab;
    ember::Ref<ember::ParticleEffect> onMaterialReceiveParticle;

    void Start() override;

    void StartExchanging();
    void StopExchanging();
    void SetActivePriceBox(bool activate);
    // One money box onto the money stack, flying in from the counter.
    void SpawnMoney();
    // `count` money boxes, `delayPerMoneyStack` apart, each logged with its number when `logEach`.
    // Runs on the counter, so a payment finishes whatever happens to whoever made it.
    void SpawnMoneyWithDelay(int count, bool logEach);
    void PlaceCookedMeat();
    void StartMoneyPickUp();

    bool IsExchanging() const;
    int MoneyBoxCount() const;
    // Boxes waiting on the stack plus those flying to the hunter: what is stored.
    int StoredBoxCount() const { return MoneyBoxCount() + moneyInFlight_; }
    int CounterMeatCount() const;
    int perReceiveBoxCount = 0;  // pieces one exchange step takes; grows while exchanging

  private:
    ember::Routine CallAfterOnFrame(ember::Ref<ember::GameObject> box);
    ember::Routine IncreasePerBoxCountRoutine();
    ember::Routine StartExchangingRoutine();
    ember::Routine SpawnMoneyWithDelayRoutine(int count, bool logEach);
    ember::Routine CookedMeatPlacingRoutine();
    ember::Routine GetMoneyByDelayRoutine();
    void ReceiveResource(ember::GameObject& piece, int resourceIndex);
    void FlyBoxToPlayer(ember::GameObject& box);

    ember::RoutineHandle startExchangingCoroutine;
    bool moneyGetRoutineFinished = true;
    int moneyInFlight_ = 0;  // boxes on their way to the hunter: still stored as waiting
};

}  // namespace emberwood
