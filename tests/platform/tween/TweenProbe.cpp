/*
 * Defines the probe's type and reflects its fill field.
 */
#include "platform/tween/TweenProbe.h"

namespace ember::test {

EMBER_DEFINE_TYPE(TweenProbe)
void TweenProbe::Reflect(Reflector<TweenProbe>& r) {
    r.Field("fill", &TweenProbe::fill);
}

}  // namespace ember::test
