#pragma once
#include <vector>

#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"

namespace emberwood {

// What an arrow needs of the creature it is shot at. Animals live above the hunter and
// implement it; the hunter and its helpers find it on the targeted object.
class ArrowTarget {
  public:
    virtual ~ArrowTarget() = default;
    virtual float CurrentHealth() const = 0;
    // Points on the body that arrows fly to; may be empty.
    virtual const std::vector<ember::Ref<ember::GameObject>>& ArrowHitPoints() const = 0;
    // The last arrow shot at it, for the push at its death.
    virtual void SetArrowIn(ember::GameObject* arrow) = 0;
    // One arrow hit, with the hunter's damage.
    virtual void DamageAnimal() = 0;
};

}  // namespace emberwood
