#pragma once
#include "platform/reflect/TypeRegistry.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/TweenHandle.h"

namespace emberwood {

// Makes an item of a carried pile trail another one horizontally, so a tall pile sways and
// lags behind its carrier. Enabled, it picks the item two places below it in its parent (in a
// two-column pile, the one directly beneath) unless told to keep the target it was given.
class Wobblinger : public ember::Behaviour {
    EMBER_COMPONENT(Wobblinger)
  public:
    bool setTargetAuto = true;
    ember::Ref<ember::GameObject> target;  // followed in x and z; none follows nothing
    float followTime = 0;                  // seconds of each follow move

    void OnEnable() override;
    void Update() override;

    // Forgets the target and stops following until enabled again (for event lists).
    void ResetAndDisableWobblinger();

  private:
    ember::Routine SetTarget();

    // The follow move started last frame. Every frame's move starts from where the item is and
    // is applied after the older ones, so only the newest decides where the item goes; it
    // replaces its predecessor instead of piling up a move per frame.
    ember::TweenHandle follow_;
};

}  // namespace emberwood
