#pragma once
#include "platform/reflect/TypeRegistry.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/GameObject.h"

namespace emberwood {

class Stacker;

// A piece that can be picked up (raw meat on the ground, on the meat rest place), and that
// stays on the piece while it is carried, cooked and handed on. Picking it up flies it into a
// pile; it is counted into its resource once it has landed there.
class Resource : public ember::Behaviour {
    EMBER_COMPONENT(Resource)
  public:
    int resourceCount = 1;               // units of its resource the piece adds when it lands
    int resourceIndex = 0;               // 0 raw meat, 1 cooked meat
    bool pickedUp = false;               // collected; further pick-ups are ignored until this is cleared
    ember::Ref<ember::GameObject> buns;  // shown around a cooked piece

    // Collects the piece into `stacker`: it flies there, stops being physical, and is counted
    // when it lands. Ignored while the piece is already picked up. The caller decides whether
    // the pile has room.
    void GotToStacker(Stacker* stacker);

  private:
    void StopBeingPhysical();
    ember::Routine WaitTweenEnd();
    // The player's back pile swells sideways and settles again.
    static void BulgePlayerStack();
};

}  // namespace emberwood
