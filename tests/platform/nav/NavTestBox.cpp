/*
 * Registers the test box type and binds its centre, size and trigger flag to reflected names.
 */
#include "platform/nav/NavTestBox.h"

namespace ember::test {

EMBER_DEFINE_TYPE(NavTestBox)

void NavTestBox::Reflect(Reflector<NavTestBox>& r) {
    r.Field("center", &NavTestBox::center)
        .Field("size", &NavTestBox::size)
        .Field("isTrigger", &NavTestBox::isTrigger);
}

}  // namespace ember::test
