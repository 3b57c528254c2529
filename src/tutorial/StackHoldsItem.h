#pragma once
#include <string>

#include "platform/scene/GameObject.h"

namespace emberwood {

// Whether the Stacker on `object` holds at least one item. A gate placed without a Stacker, or
// on one without a collector, never sees an item; that is logged once, the first time
// (`reported` remembers it).
bool StackHoldsItem(const ember::GameObject& object, const std::string& gateName, bool& reported);

}  // namespace emberwood
