/*
 * Reflects the label's own fields and its setter on top of the colour from Graphic.
 */
#include "platform/ui/Text.h"

namespace ember {

EMBER_DEFINE_TYPE(Text)
void Text::Reflect(Reflector<Text>& r) {
    r.Base<Graphic>()
        .Field("text", &Text::text)
        .Field("fontSize", &Text::fontSize)
        .Field("alignment", &Text::alignment)
        .Method("SetText", &Text::SetText);
}

}  // namespace ember
