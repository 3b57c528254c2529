/*
 * Moves pieces between the player's stacks, the counter and the money stack by reparenting them,
 * so a pile's size is the child count of its collector. Selling takes pieces off the back and
 * starts a payment for each that spawns money boxes; the pickup takes those boxes off the stack
 * again and flies them to the player. The work is spread over time in routines, which look up the
 * player, the stackers and the tuning values afresh after a wait. The box count is stored after a
 * box is handed to the money stack and again when one reaches the player, and Start restores it.
 */
#include "kitchen/ExchangeBuilding.h"

#include <string>

#include "carrying/Resource.h"
#include "core/GameController.h"
#include "core/GameManager.h"
#include "core/SaveSystemManager.h"
#include "core/TutorialProgress.h"
#include "core/UIController.h"
#include "platform/log/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scene/World.h"
#include "platform/tween/TweenService.h"
#include "player/PlayerController.h"

namespace emberwood {

using ember::GameObject;
using ember::Ref;
using ember::Vec3;

namespace {

// A piece belongs to a pile for as long as it is a direct child of the collector, so reparenting
// it changes the count at once. A missing stacker or collector counts as an empty pile.
int PileCount(const Stacker* pile) {
    const GameObject* collector = pile ? pile->collector.Get() : nullptr;
    return collector ? collector->transform().childCount() : 0;
}

Stacker* PlayerBack() {
    return PlayerController::instance ? PlayerController::instance->stacker.Get() : nullptr;
}

Stacker* PlayerHands() {
    return PlayerController::instance ? PlayerController::instance->burgirStacker.Get() : nullptr;
}

// Null without a GameManager. Callers ask again after a wait instead of keeping the pointer, and
// most carry their own fallback value.
const ExchangeBuildingManager* Tuning() {
    return GameManager::instance ? &GameManager::instance->exchangeBuildingManager : nullptr;
}

// A price of 0 makes SpawnMoneyWithDelay start nothing, yet the caller still takes the piece. With
// three resources in the list, indices 0 to 2 are priced, while -1 or 3 logs the error and gives
// 0.
int PriceOf(int resourceIndex) {
    if (!GameManager::instance) return 0;
    const auto& list = GameManager::instance->resourcesManager.resourcesList;
    if (resourceIndex < 0 || resourceIndex >= static_cast<int>(list.size())) {
        ember::Log::Error("ExchangeBuilding: no resource with index " + std::to_string(resourceIndex) +
                          "; the piece is taken for nothing");
        return 0;
    }
    return list[resourceIndex].perResourcePrice;
}

}  // namespace

EMBER_DEFINE_TYPE(ExchangeBuilding)
void ExchangeBuilding::Reflect(ember::Reflector<ExchangeBuilding>& r) {
    // Members are registered under strings of their own, so renaming one in C++ does not by itself
    // change its registered name. Running state such as perReceiveBoxCount and moneyInFlight_ is
    // left out.
    r.Field("stacker", &ExchangeBuilding::stacker)
        .Field("counterMeatStacker", &ExchangeBuilding::counterMeatStacker)
        .Field("meshTrans", &ExchangeBuilding::meshTrans)
        .Field("resourceReceivePoint", &ExchangeBuilding::resourceReceivePoint)
        .Field("havePriceBox", &ExchangeBuilding::havePriceBox)
        .Field("pricesBoxObj", &ExchangeBuilding::pricesBoxObj)
        .Field("priceBoxCollector", &ExchangeBuilding::priceBoxCollector)
        .Field("priceBoxPrefab", &ExchangeBuilding::priceBoxPrefab)
        .Field("onMaterialReceiveParticle", &ExchangeBuilding::onMaterialReceiveParticle)
        .Method("StartExchanging", &ExchangeBuilding::StartExchanging)
        .Method("StopExchanging", &ExchangeBuilding::StopExchanging)
        .Method("PlaceCookedMeat", &ExchangeBuilding::PlaceCookedMeat)
        .Method("StartMoneyPickUp", &ExchangeBuilding::StartMoneyPickUp)
        .Method("SpawnMoney", &ExchangeBuilding::SpawnMoney);
}

int ExchangeBuilding::MoneyBoxCount() const {
    return PileCount(stacker.Get());
}

int ExchangeBuilding::CounterMeatCount() const {
    return PileCount(counterMeatStacker.Get());
}

// Read from the routine handle, not from a separate flag, so there is no second state to keep in
// step when the routine is stopped.
bool ExchangeBuilding::IsExchanging() const {
    return gameObject().world().routines().IsRunning(startExchangingCoroutine);
}

void ExchangeBuilding::Start() {
    if (TutorialProgress::ActiveTutorialIndex() == 1) TutorialProgress::OnCompleteTutorialStep(1);
    if (havePriceBox && GameManager::instance) {
        const GameObject* prefab = priceBoxPrefab.Get();
        GameObject* collector = priceBoxCollector.Get();
        if (prefab && collector) {
            for (std::size_t i = 0; i < GameManager::instance->resourcesManager.resourcesList.size(); ++i)
                gameObject().world().Instantiate(*prefab, &collector->transform());
        } else {
            ember::Log::Warning(
                "ExchangeBuilding " + gameObject().Path() +
                ": havePriceBox without a priceBoxPrefab and priceBoxCollector; no price boxes");
        }
    }
    const int stored = SaveSystemManager::LoadField(kStoredBoxesKey, MoneyBoxCount());
    if (stored < 0)
        ember::Log::Warning("ExchangeBuilding: stored " + std::string(kStoredBoxesKey) + " is " +
                            std::to_string(stored) + "; no money boxes restored");
    // Restored boxes take the same way as earned ones: each is handed to the stack at the end of a
    // frame, and the count is then stored again.
    for (int i = 0; i < stored; ++i) SpawnMoney();
}

// The box starts at the counter's position without a parent and joins the pile only in
// CallAfterOnFrame, so MoneyBoxCount does not include it yet when this returns.
void ExchangeBuilding::SpawnMoney() {
    const GameController* controller = GameController::instance;
    const GameObject* prefab = controller ? controller->moneyBoxPrefab.Get() : nullptr;
    EMBER_ERROR_IF(!prefab, "ExchangeBuilding " + gameObject().Path() +
                                ": no money box template (GameController.moneyBoxPrefab); no box spawned");
    GameObject* box = gameObject().world().Instantiate(*prefab);
    box->transform().localScale = Vec3(1);
    box->transform().SetPosition(gameObject().transform().position());
    StartRoutine(CallAfterOnFrame(Ref<GameObject>(box)));
}

// Holds the box as a Ref because it may be destroyed during the wait; in that case, or without a
// money stack, nothing is stored. The save comes one more frame after the stack received the box,
// and it includes boxes in flight to the player.
ember::Routine ExchangeBuilding::CallAfterOnFrame(Ref<GameObject> box) {
    co_await ember::EndOfFrame();
    Stacker* pile = stacker.Get();
    if (!box || !pile) co_return;
    pile->ReceiveItem(box.Get(), false);
    co_await ember::EndOfFrame();
    SaveSystemManager::SaveField(kStoredBoxesKey, StoredBoxCount());
}

// A second call while the exchange runs does nothing, so two loops never take pieces from the back
// side by side.
void ExchangeBuilding::StartExchanging() {
    if (IsExchanging()) return;
    StartRoutine(IncreasePerBoxCountRoutine());
    ember::Log::Info("Exchanging...");
    startExchangingCoroutine = StartRoutine(StartExchangingRoutine());
}

// Payments already begun are routines of their own and run on after this. The panel is hidden here
// because the exchange loop, which otherwise switches it, no longer runs.
void ExchangeBuilding::StopExchanging() {
    if (!IsExchanging()) return;
    StopRoutine(startExchangingCoroutine);
    if (havePriceBox) SetActivePriceBox(false);
}

void ExchangeBuilding::SetActivePriceBox(bool activate) {
    GameObject* panel = pricesBoxObj.Get();
    // The exchange loop calls this on every turn, so an unchanged state has to return early or the
    // panel would punch again each time.
    if (!panel || panel->activeSelf() == activate) return;
    panel->SetActive(activate);
    if (activate) {
        ember::TweenService& tweens = gameObject().world().tweens();
        // Ends a punch that may still be running from an earlier showing before the new one starts
        // on the same scale.
        tweens.Kill(panel);
        tweens.PunchScale(panel, Vec3(0.2f), 0.3f, 10, 1);
    }
}

// Sets the step size to boxCountPerExchange and adds the same amount after each wait: one run with
// a setting of 2 gives 2, then 4, then 6. It ends by itself when the GameManager is gone.
ember::Routine ExchangeBuilding::IncreasePerBoxCountRoutine() {
    if (!Tuning()) co_return;
    perReceiveBoxCount = Tuning()->boxCountPerExchange;
    for (;;) {
        co_await ember::WaitRealtime(Tuning() ? Tuning()->duplicationOfMaterialTransferInSeconds : 1.0f);
        if (!Tuning()) co_return;
        perReceiveBoxCount += Tuning()->boxCountPerExchange;
    }
}

// Each turn waits for something on the back, takes up to perReceiveBoxCount pieces in the same
// frame, plays the effects once for the whole step and then pauses. The loop has no end of its
// own; StopExchanging ends it from outside.
ember::Routine ExchangeBuilding::StartExchangingRoutine() {
    for (;;) {
        // The panel shows while the hunter has nothing to sell and is hidden on the next turn that
        // finds pieces on the back.
        if (havePriceBox) SetActivePriceBox(PileCount(PlayerBack()) == 0);
        co_await ember::WaitUntil([] { return PileCount(PlayerBack()) > 0; });
        for (int pass = 0; pass < perReceiveBoxCount; ++pass) {
            Stacker* back = PlayerBack();
            ember::Transform* top = back ? back->GetLastObjectTrans() : nullptr;
            // The step may be larger than the pile: with 4 passes and 3 pieces on the back, three
            // are sold and the fourth pass finds nothing.
            if (!top) continue;
            GameObject& piece = top->gameObject();
            const auto* resource = piece.GetComponent<Resource>();
            // A piece without a Resource is sold and counted as resource 0.
            const int index = resource ? resource->resourceIndex : 0;
            SpawnMoneyWithDelay(PriceOf(index), false);
            // Reparents the piece away from the back, which is what lets the next pass find the
            // one below it.
            ReceiveResource(piece, index);
        }
        // Steps can follow each other faster than the effects last, so a burst or punch that is
        // still running is left to finish.
        if (ember::ParticleEffect* burst = onMaterialReceiveParticle.Get())
            if (!burst->isPlaying()) burst->Play();
        if (GameObject* body = meshTrans.Get()) {
            ember::TweenService& tweens = gameObject().world().tweens();
            if (!tweens.IsTweening(body)) tweens.PunchScale(body, Vec3(0.2f), 0.2f, 10, 1);
        }
        co_await ember::WaitRealtime(Tuning() ? Tuning()->delayPerExchange : 0.1f);
    }
}

void ExchangeBuilding::SpawnMoneyWithDelay(int count, bool logEach) {
    if (count > 0) StartRoutine(SpawnMoneyWithDelayRoutine(count, logEach));
}

// Spawns the first box at once and waits after each one, so a price of 3 with a delay of d places
// boxes at 0, d and 2d. Pieces sold in the same step each have their own routine, and their boxes
// arrive interleaved.
ember::Routine ExchangeBuilding::SpawnMoneyWithDelayRoutine(int count, bool logEach) {
    for (int j = 0; j < count; ++j) {
        if (logEach) ember::Log::Info(std::to_string(j));
        SpawnMoney();
        co_await ember::WaitRealtime(Tuning() ? Tuning()->delayPerMoneyStack : 0.0f);
    }
}

// Takes the piece off its pile, sends it flying to the receive point, or to the counter itself if
// there is none, and destroys it on landing. The new parent has to be set before the jump, since
// the target Vec3(0) is local to it.
void ExchangeBuilding::ReceiveResource(GameObject& piece, int resourceIndex) {
    GameObject* point = resourceReceivePoint.Get();
    if (point)
        piece.transform().SetParent(&point->transform(), true);
    else
        piece.transform().SetParent(&gameObject().transform(), true);
    ember::TweenService& tweens = gameObject().world().tweens();
    tweens.Kill(&piece);  // its settling on the back stack
    const ExchangeBuildingManager* tuning = Tuning();
    const float time = tuning ? tuning->resourceJumpTime : 0.3f;
    if (tuning && tuning->randomRotationOnJump) {
        ember::Random& random = gameObject().world().random();
        const float y = random.RangeFloat(tuning->exchange_minRot, tuning->exchange_maxRot);
        const float x = random.RangeFloat(tuning->exchange_minRot, tuning->exchange_maxRot);
        const float z = random.RangeFloat(tuning->exchange_minRot, tuning->exchange_maxRot);
        tweens.Rotate(&piece, Vec3(x, y, z), time);
    }
    // The callback runs after the flight, when the piece may already be gone, so it holds a Ref
    // and tests it.
    Ref<GameObject> flying(&piece);
    tweens
        .LocalJump(&piece, Vec3(0), tuning ? tuning->resourceJumpPower : 1.0f,
                   tuning ? tuning->resourceJumpCount : 1, time)
        .OnComplete([flying] {
            if (GameObject* p = flying.Get()) p->world().Destroy(p);
        });
    // The carried count drops as the piece leaves the back, not when it lands, so it does not
    // depend on the flight finishing.
    if (GameManager* manager = GameManager::instance)
        manager->resourcesManager.UpdateResourceCount(-1, resourceIndex);
}

void ExchangeBuilding::PlaceCookedMeat() {
    StartRoutine(CookedMeatPlacingRoutine());
}

// The number of passes is fixed from the pile in the hands at the start, so pieces picked up later
// wait for another call. An empty pair of hands ends the routine before the counter is touched.
ember::Routine ExchangeBuilding::CookedMeatPlacingRoutine() {
    const int n = PileCount(PlayerHands());
    if (n == 0) co_return;
    for (int i = 0; i < n; ++i) {
        Stacker* hands = PlayerHands();
        Stacker* counter = counterMeatStacker.Get();
        // Looked up again on each pass because the pause below lets the player, the counter stack
        // or the pile in the hands change in between.
        if (!hands || !counter || PileCount(hands) == 0) break;
        GameObject& piece = hands->collector->transform().GetChild(0)->gameObject();
        const auto* resource = piece.GetComponent<Resource>();
        if (!resource || resource->resourceIndex != 1) continue;  // only cooked meat is served
        if (auto* box = piece.GetComponent<ember::BoxCollider>()) gameObject().world().Destroy(box);
        counter->ReceiveItem(&piece, false);
        if (GameManager* manager = GameManager::instance)
            manager->resourcesManager.UpdateResourceCount(-1, 1);
        co_await ember::Wait(0.05);
    }
    if (Stacker* counter = counterMeatStacker.Get()) counter->SetUpStacker(true, false);
}

// The flag keeps a second pickup from starting while one is running; the running one also collects
// boxes that land meanwhile.
void ExchangeBuilding::StartMoneyPickUp() {
    if (moneyGetRoutineFinished) StartRoutine(GetMoneyByDelayRoutine());
}

// Takes moneyBoxCountPerGet boxes per step until the stack is empty: with 5 boxes and 2 per step
// it takes 2, 2 and 1, and the next check finds none and finishes. The popup shows the count at
// the start only, so boxes added later are not in it.
ember::Routine ExchangeBuilding::GetMoneyByDelayRoutine() {
    moneyGetRoutineFinished = false;
    if (const int waiting = MoneyBoxCount(); waiting > 0)
        if (UIController* ui = UIController::instance) ui->PopUpMoney(waiting);
    for (;;) {
        if (MoneyBoxCount() == 0) {
            moneyGetRoutineFinished = true;
            if (TutorialProgress::ActiveTutorialIndex() == 7) {
                TutorialProgress::OnCompleteTutorialStep(7);
                if (GameController* controller = GameController::instance)
                    if (GameObject* parent = controller->upgradeBuildingParent.Get()) parent->SetActive(true);
            }
            co_return;
        }
        const int perStep = Tuning() ? Tuning()->moneyBoxCountPerGet : 1;
        // A count above zero also means that the money stack exists, so it can be used without a
        // test. FlyBoxToPlayer reparents the box, which lowers the count for the next pass.
        for (int i = 0; i < perStep && MoneyBoxCount() > 0; ++i)
            FlyBoxToPlayer(stacker->GetLastObjectTrans()->gameObject());
        co_await ember::WaitRealtime(Tuning() ? Tuning()->delayPerMoneyGet : 0.05f);
    }
}

// Moves one box from the stack into flight without changing StoredBoxCount: 3 on the stack become
// 2 on the stack plus 1 in the air. As a child of the player, the box keeps heading for a player
// who walks on.
void ExchangeBuilding::FlyBoxToPlayer(GameObject& box) {
    PlayerController* player = PlayerController::instance;
    ember::TweenService& tweens = gameObject().world().tweens();
    tweens.Kill(&box);  // its settling on the money stack
    ++moneyInFlight_;
    if (player)
        box.transform().SetParent(&player->gameObject().transform(), true);
    else
        box.transform().SetParent(nullptr, true);
    const ExchangeBuildingManager* tuning = Tuning();
    const float time = tuning ? tuning->moneyJumpTime : 0.3f;
    // Reads the scale after the reparenting, since the local scale is relative to the new parent.
    tweens.Scale(&box, box.transform().localScale * 0.5f, time);
    Ref<GameObject> flying(&box);
    Ref<ExchangeBuilding> self(this);
    tweens
        .LocalJump(&box, Vec3(0, 1.5f, 0), tuning ? tuning->moneyJumpPower : 1.0f,
                   tuning ? tuning->moneyJumpCount : 1, time)
        .OnComplete([flying, self] {
            GameObject* b = flying.Get();
            if (!b) return;
            b->world().Destroy(b);
            if (PlayerController* p = PlayerController::instance)
                if (ember::ParticleEffect* burst = p->moneyPickUpParticle.Get()) burst->Play();
            GameManager* manager = GameManager::instance;
            if (!manager) return;
            manager->audioManager.PlayAudio("MoneyPickup");
            manager->hapticManager.PlayHaptic("MoneyPickUp");
            // The money the box brings and the boxes still waiting (on the stack or in the air)
            // are stored together, so a kill at any moment loses no box.
            int waiting = 0;
            if (ExchangeBuilding* counter = self.Get()) {
                // Lowered before StoredBoxCount is read, so the landed box counts as money and no
                // longer as waiting: with 2 on the stack and this one in the air, 2 is stored
                // along with one more money.
                --counter->moneyInFlight_;
                waiting = counter->StoredBoxCount();
            }
            manager->resourcesManager.UpdateMoneyCountWith(1, kStoredBoxesKey, waiting);
        });
}

}  // namespace emberwood
