/*
 * Runs the grill as a chain of stacks: the hunter's back, the raw stack, the cooking slots, the
 * cooked stack and the hunter's hands. PlaceRawMeat feeds the front of the chain, CookMeat loops
 * over the middle for as long as the component runs, and StartMeatPickUp empties the end. The
 * routines don't call each other; they meet through the piles, whose child counts tell each one
 * whether there is work. Since pieces can vanish during a wait, the routines look up piles and
 * pieces again after waiting.
 */
#include "kitchen/Cooking.h"

#include <string>

#include "carrying/Resource.h"
#include "core/GameManager.h"
#include "platform/anim/Animator.h"
#include "platform/log/Log.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/World.h"
#include "platform/tween/TweenService.h"
#include "player/PlayerController.h"

namespace emberwood {

using ember::GameObject;
using ember::Vec3;

namespace {

// Counts the collector's children, so there is no separate tally to keep in step: moving a piece
// to another parent changes the count at once. A missing pile or collector counts as empty.
int PileCount(const Stacker* pile) {
    const GameObject* collector = pile ? pile->collector.Get() : nullptr;
    return collector ? collector->transform().childCount() : 0;
}

GameObject* Top(const Stacker* pile) {
    ember::Transform* top = pile ? pile->GetLastObjectTrans() : nullptr;
    return top ? &top->gameObject() : nullptr;
}

Stacker* PlayerBack() {
    return PlayerController::instance ? PlayerController::instance->stacker.Get() : nullptr;
}

Stacker* PlayerHands() {
    return PlayerController::instance ? PlayerController::instance->burgirStacker.Get() : nullptr;
}

}  // namespace

// The drop-off and pick-up spots find the two methods by these registered names, so a rename here
// must be matched in the scene data.
EMBER_DEFINE_TYPE(Cooking)
void Cooking::Reflect(ember::Reflector<Cooking>& r) {
    r.Field("grillCapacity", &Cooking::grillCapacity)
        .Field("shidaStackers", &Cooking::shidaStackers)
        .Field("rawMeatStacker", &Cooking::rawMeatStacker)
        .Field("cookedMeatStacker", &Cooking::cookedMeatStacker)
        .Field("cookedMeatPlace", &Cooking::cookedMeatPlace)
        .Field("cookedMeatMain", &Cooking::cookedMeatMain)
        .Field("cookedMeatSub", &Cooking::cookedMeatSub)
        .Field("smokeParticle", &Cooking::smokeParticle)
        .Field("alertBox", &Cooking::alertBox)
        .Method("PlaceRawMeat", &Cooking::PlaceRawMeat)
        .Method("StartMeatPickUp", &Cooking::StartMeatPickUp);
}

// A short slot list is reported but does not stop the cooking: with two entries, Slot(2) is null,
// the loops pass over it, and two pieces cook at a time.
void Cooking::Start() {
    if (static_cast<int>(shidaStackers.size()) < kSlots)
        ember::Log::Error("Cooking " + gameObject().Path() + ": shidaStackers holds " +
                          std::to_string(shidaStackers.size()) + " slots; the grill cooks on three");
    StartRoutine(CookMeat());
}

int Cooking::RawCount() const {
    return PileCount(rawMeatStacker.Get());
}

int Cooking::CookedCount() const {
    return PileCount(cookedMeatStacker.Get());
}

int Cooking::CookingCount() const {
    int count = 0;
    for (int i = 0; i < kSlots; ++i)
        if (const GameObject* slot = Slot(i)) count += slot->transform().childCount();
    return count;
}

GameObject* Cooking::Slot(int index) const {
    return index < static_cast<int>(shidaStackers.size()) ? shidaStackers[index].Get() : nullptr;
}

// The three draws are separate statements because C++ leaves the evaluation order of function
// arguments open; written inside the Vec3 call, x, y and z could take their numbers in a different
// order.
Vec3 Cooking::DrawTurn() {
    ember::Random& random = gameObject().world().random();
    const float x = static_cast<float>(random.RangeInt(-360, 360));
    const float y = static_cast<float>(random.RangeInt(-360, 360));
    const float z = static_cast<float>(random.RangeInt(-360, 360));
    return Vec3(x, y, z);
}

// The two routines run side by side. The alert wait is armed even if the drop-off then moves
// nothing, so calling this with a pile already at grillCapacity refuses the meat and still raises
// the alert.
void Cooking::PlaceRawMeat() {
    StartRoutine(FullTextOnGrill());
    StartRoutine(RawMeatPlacingRoutine());
}

ember::Routine Cooking::RawMeatPlacingRoutine() {
    Stacker* raw = rawMeatStacker.Get();
    if (!raw || PileCount(PlayerBack()) == 0) co_return;
    // Tested once, before the first piece. With a capacity of 10 and 4 pieces waiting, the
    // drop-off goes ahead and may add up to 10 more; with 10 waiting it adds none.
    if (PileCount(raw) >= grillCapacity) co_return;
    // At most grillCapacity pieces per drop-off, counted from its start (not the room left).
    for (int i = 0; i < grillCapacity; ++i) {
        GameObject* piece = Top(PlayerBack());
        raw = rawMeatStacker.Get();
        if (!piece || !raw) break;
        // From here on the piece no longer takes part in collisions or triggers through this box.
        if (auto* box = piece->GetComponent<ember::BoxCollider>()) gameObject().world().Destroy(box);
        raw->ReceiveItem(piece, false);
        // Index 0 is the raw meat count and index 1 the cooked one, to which the pick-up adds. The
        // count goes down piece by piece, in step with the stack.
        if (GameManager* manager = GameManager::instance)
            manager->resourcesManager.UpdateResourceCount(-1, 0);
        co_await ember::Wait(0.05);
    }
    if (Stacker* pile = rawMeatStacker.Get()) pile->SetUpStacker(true, false);
}

// Each drop-off leaves one of these waits pending, so several can wake on the same count. The
// activeSelf test lets the first show the box and start its one-second timer, while the others end
// quietly.
ember::Routine Cooking::FullTextOnGrill() {
    co_await ember::WaitUntil([this] { return RawCount() == grillCapacity; });
    GameObject* alert = alertBox.Get();
    if (!alert || alert->activeSelf()) co_return;
    alert->SetActive(true);
    StartRoutine(AlertBoxFlashRoutine());
}

ember::Routine Cooking::AlertBoxFlashRoutine() {
    co_await ember::WaitRealtime(1);
    if (GameObject* alert = alertBox.Get()) alert->SetActive(false);
}

// One pass loads, cooks and unloads a batch, with half of cookingTime before loading and half
// after it. Slots are handled one after another, so each piece adds its own waits. With
// cookingTime 4, a flip wait of 1, a browning wait of 0.5 and three pieces, a pass takes about 4 +
// 3 × 1.5 + 3 × 1.2 = 12.1 seconds. Without a GameManager those tuned waits are 0.
ember::Routine Cooking::CookMeat() {
    ember::TweenService& tweens = gameObject().world().tweens();
    for (;;) {
        co_await ember::WaitUntil([this] { return RawCount() > 0; });
        co_await ember::Wait(GameManager::instance ? GameManager::instance->cookingTime * 0.5 : 0.0);
        if (ember::ParticleEffect* smoke = smokeParticle.Get()) smoke->Play();
        // Loading: each free slot takes the top raw piece, which lands, sizzles, flips and browns.
        for (int s = 0; s < kSlots; ++s) {
            GameObject* slot = Slot(s);
            if (!slot || slot->transform().childCount() > 0) continue;
            // Drawn before the raw stack is checked, so a free slot uses up three random numbers
            // even when no piece is left for it.
            const Vec3 landing = DrawTurn();
            GameObject* piece = Top(rawMeatStacker.Get());
            if (!piece) continue;
            piece->transform().SetParent(&slot->transform(), true);
            tweens.Kill(piece);  // a placement still settling it on the raw stack
            tweens.LocalJump(piece, Vec3(0), 3, 1, 0.5f);
            // The callback and the code after the waits hold a Ref and test it, as the piece may
            // be destroyed in the meantime.
            ember::Ref<GameObject> landed(piece);
            tweens.LocalRotate(piece, landing, 0.5f).OnComplete([landed] {
                GameObject* p = landed.Get();
                if (!p) return;
                if (GameManager* manager = GameManager::instance) {
                    manager->audioManager.PlayAudio("MeatTouchesBBQ");
                    manager->hapticManager.PlayHaptic("MeatDrop");
                }
                auto* animator = p->GetComponent<ember::Animator>();
                if (animator) animator->SetEnabled(true);
                // A zero-length turn takes away the random landing angle, so the idle and flip
                // animations start from a straight piece.
                p->world().tweens().LocalRotate(p, Vec3(0), 0);
                if (animator) animator->SetTrigger("CookIdle");
            });
            co_await ember::Wait(GameManager::instance ? GameManager::instance->timeBeforeMeatFlip : 0.0f);
            if (GameObject* p = landed.Get())
                if (auto* animator = p->GetComponent<ember::Animator>()) animator->SetTrigger("Flip");
            co_await ember::Wait(
                GameManager::instance ? GameManager::instance->cookedMeatMaterialChangeAfterTime : 0.0f);
            if (GameObject* p = landed.Get()) {
                ember::Transform* model = p->transform().GetChild(0);
                auto* mesh = model ? model->gameObject().GetComponent<ember::MeshRenderer>() : nullptr;
                if (mesh) {
                    // Works on a copy and swaps just the first two materials: a mesh with three
                    // keeps its third, and one with fewer than two is grown so that both indices
                    // exist.
                    std::vector<ember::Material> looks = mesh->materials;
                    if (looks.size() < 2) looks.resize(2);
                    looks[0] = cookedMeatMain;
                    looks[1] = cookedMeatSub;
                    mesh->materials = looks;
                } else {
                    ember::Log::Warning("Cooking " + gameObject().Path() + ": piece " + p->Path() +
                                        " has no mesh on its first child to brown");
                }
            }
        }
        co_await ember::Wait(GameManager::instance ? GameManager::instance->cookingTime * 0.5 : 0.0);
        // Unloading: each cooked piece spins onto the cooked stack and gets its buns.
        for (int s = 0; s < kSlots; ++s) {
            GameObject* slot = Slot(s);
            // Requires exactly one piece, which also makes the GetChild(0) below valid.
            if (!slot || slot->transform().childCount() != 1) continue;
            const Vec3 spin = DrawTurn();
            ember::Ref<GameObject> piece(&slot->transform().GetChild(0)->gameObject());
            // The animator was switched on at landing; it goes off before the move so that the
            // tweens below have the piece's pose to themselves.
            if (auto* animator = piece->GetComponent<ember::Animator>()) animator->SetEnabled(false);
            co_await ember::Wait(1);
            Stacker* cooked = cookedMeatStacker.Get();
            if (!piece || !cooked) continue;
            cooked->ReceiveItem(piece.Get(), false);
            // Spins to the random angle in 0.2 seconds, then back to zero in 0.1, so the piece
            // ends up straight on the stack.
            tweens.Rotate(piece.Get(), spin, 0.2f).OnComplete([piece] {
                if (GameObject* p = piece.Get()) p->world().tweens().Rotate(p, Vec3(0), 0.1f);
            });
            co_await ember::Wait(0.2);
            if (!piece) continue;
            tweens.Scale(piece.Get(), 0.6f, 0.1f).OnComplete([piece] {
                if (GameObject* p = piece.Get()) p->world().tweens().Scale(p, 1.0f, 0.1f);
            });
            if (auto* resource = piece->GetComponent<Resource>())
                if (GameObject* buns = resource->buns.Get()) buns->SetActive(true);
        }
        if (Stacker* cooked = cookedMeatStacker.Get()) cooked->SetUpStacker(true, false);
        if (ember::ParticleEffect* smoke = smokeParticle.Get()) smoke->Stop();
    }
}

void Cooking::StartMeatPickUp() {
    if (moneyGetRoutineFinished) StartRoutine(GetMoneyByDelayRoutine());
}

// Moves up to perStep pieces, waits in real time and repeats until the cooked pile is empty, which
// also sweeps up pieces that finish cooking meanwhile. With 10 pieces and a perStep of 4 the
// batches are 4, 4 and 2, and the next pass finds nothing and ends. The flag must be set again on
// that exit, or StartMeatPickUp would ignore later calls.
ember::Routine Cooking::GetMoneyByDelayRoutine() {
    moneyGetRoutineFinished = false;
    for (;;) {
        Stacker* cooked = cookedMeatStacker.Get();
        if (PileCount(cooked) == 0) {
            moneyGetRoutineFinished = true;
            co_return;
        }
        const GameManager* manager = GameManager::instance;
        const int perStep = manager ? manager->exchangeBuildingManager.moneyBoxCountPerGet : 1;
        for (int i = 0; i < perStep && PileCount(cooked) > 0; ++i) {
            Stacker* hands = PlayerHands();
            if (!hands) break;
            // Takes the first child, where the grill loads from the top of its stack. The count
            // test in the loop condition guarantees that the pile, its collector and this child
            // exist.
            GameObject& piece = cooked->collector->transform().GetChild(0)->gameObject();
            if (auto* resource = piece.GetComponent<Resource>()) resource->resourceIndex = 1;
            hands->ReceiveItem(&piece, false);
            if (GameManager* m = GameManager::instance) m->resourcesManager.UpdateResourceCount(1, 1);
        }
        co_await ember::WaitRealtime(manager ? manager->exchangeBuildingManager.delayPerMoneyGet : 0.0f);
    }
}

}  // namespace emberwood
