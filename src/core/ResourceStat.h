#pragma once
#include <string>

#include "platform/reflect/TypeRegistry.h"

namespace emberwood {

// One carried resource: its counter, the store key of that counter and its sale price.
// Index 0 is raw meat, index 1 cooked meat.
struct ResourceStat {
    EMBER_RECORD(ResourceStat)
  public:
    std::string resourceName;  // store key of the count
    int resourceCount = 0;     // held by the player and the helpers together
    int perResourcePrice = 0;  // money items paid for one item
};

}  // namespace emberwood
