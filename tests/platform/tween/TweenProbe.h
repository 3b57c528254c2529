#pragma once
// A component with plain values for generic tweens to drive, as an image or material would.
#include "platform/math/Rgba8.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Component.h"

namespace ember::test {

class TweenProbe : public Component {
    EMBER_COMPONENT(TweenProbe)
  public:
    float fill = 0;
    Rgba8 color{0, 0, 0, 255};
    int writes = 0;
};

}  // namespace ember::test
