/*
 * Exposes the counter's label to reflection under the name "countTxt".
 */
#include "core/MaterialHudBox.h"

namespace emberwood {

EMBER_DEFINE_TYPE(MaterialHudBox)
void MaterialHudBox::Reflect(ember::Reflector<MaterialHudBox>& r) {
    r.Field("countTxt", &MaterialHudBox::countTxt);
}

}  // namespace emberwood
