#pragma once
#include <vector>

#include "carrying/Stacker.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/render/Material.h"
#include "platform/render/ParticleEffect.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/GameObject.h"

namespace emberwood {

// The grill. Raw meat dropped off by the hunter waits on the raw stack; an endless cooking
// routine loads up to three pieces onto the cooking slots, flips them, gives them the cooked
// look, and moves each onto the cooked stack with its buns. Standing on the pick-up spot moves
// the cooked pieces into the hunter's hands. The two public operations are bound to the
// drop-off and pick-up spots in the scene data.
class Cooking : public ember::Behaviour {
    EMBER_COMPONENT(Cooking)
  public:
    static constexpr int kSlots = 3;

    int grillCapacity = 0;  // pieces per drop-off, the fill that refuses one, and the alert count
    std::vector<ember::Ref<ember::GameObject>> shidaStackers;  // the cooking slots; the first three are used
    ember::Ref<Stacker> rawMeatStacker;
    ember::Ref<Stacker> cookedMeatStacker;
    ember::Ref<ember::GameObject> cookedMeatPlace;
    ember::Material cookedMeatMain;
    ember::Material cookedMeatSub;
    ember::Ref<ember::ParticleEffect> smokeParticle;
    ember::Ref<ember::GameObject> alertBox;  // the grill's full alert

    void Start() override;

    // Drop-off: moves the hunter's raw pieces onto the grill, and arms the full alert.
    void PlaceRawMeat();
    // Pick-up: moves the cooked pieces into the hunter's hands; ignored while one runs.
    void StartMeatPickUp();

    int RawCount() const;
    int CookedCount() const;
    // Pieces on the cooking slots.
    int CookingCount() const;

  private:
    ember::Routine RawMeatPlacingRoutine();
    ember::Routine FullTextOnGrill();
    ember::Routine AlertBoxFlashRoutine();
    ember::Routine CookMeat();
    ember::Routine GetMoneyByDelayRoutine();
    ember::GameObject* Slot(int index) const;
    ember::Vec3 DrawTurn();

    bool moneyGetRoutineFinished = true;  // guards the meat pick-up
};

}  // namespace emberwood
