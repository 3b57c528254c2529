/*
 * Exposes the graphic's colour to reflection under the name "color".
 */
#include "platform/ui/Graphic.h"

namespace ember {

EMBER_DEFINE_TYPE(Graphic)
void Graphic::Reflect(Reflector<Graphic>& r) {
    r.Field("color", &Graphic::color);
}

}  // namespace ember
