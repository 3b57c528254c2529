#pragma once
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"

namespace emberwood {

// The raw-meat pile on the hunter's back as the folders below the player see it: the stack's
// own object, which every collected piece bulges on landing (whoever collected it), and its
// collector, whose children are the carried pieces, top last, which the game controller trims
// back to the carrying capacity. PlayerController (src/player) registers both when it wakes.
// Each reads as none once destroyed.
class PlayerMeatPile {
  public:
    static void Set(ember::GameObject* stack, ember::GameObject* collector) {
        stack_ = ember::Ref<ember::GameObject>(stack);
        collector_ = ember::Ref<ember::GameObject>(collector);
    }
    static ember::GameObject* Stack() { return stack_.Get(); }
    static ember::GameObject* Collector() { return collector_.Get(); }

  private:
    static inline ember::Ref<ember::GameObject> stack_;
    static inline ember::Ref<ember::GameObject> collector_;
};

}  // namespace emberwood
