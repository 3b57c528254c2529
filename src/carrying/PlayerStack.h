#pragma once
#include "carrying/Stacker.h"
#include "platform/scene/Ref.h"

namespace emberwood {

// The stack on the hunter's back as carrying sees it: the player registers it when it wakes,
// and every collected piece bulges it on landing, whoever collected the piece. Reads as none
// once that stack is destroyed.
class PlayerStack {
  public:
    static void Set(Stacker* stacker) { stack_ = ember::Ref<Stacker>(stacker); }
    static Stacker* Get() { return stack_.Get(); }

  private:
    static inline ember::Ref<Stacker> stack_;
};

}  // namespace emberwood
