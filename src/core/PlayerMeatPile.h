#pragma once
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"

namespace emberwood {

// The raw-meat pile on the hunter's back as core sees it: the collector object whose children
// are the carried pieces, top last. PlayerController (src/player) registers it when it wakes;
// the game controller trims it back to the carrying capacity. Reads as none once destroyed.
class PlayerMeatPile {
  public:
    static void Set(ember::GameObject* collector) { collector_ = ember::Ref<ember::GameObject>(collector); }
    static ember::GameObject* Collector() { return collector_.Get(); }

  private:
    static inline ember::Ref<ember::GameObject> collector_;
};

}  // namespace emberwood
