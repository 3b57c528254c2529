/*
 * Asks each UI component for its static type, Graphic ahead of Image and Text, which build on it;
 * the calls matter for their effect, as the results are dropped.
 */
#include "platform/ui/RegisterUiTypes.h"

#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace ember {

void RegisterUiTypes() {
    RectTransform::StaticType();
    Canvas::StaticType();
    Graphic::StaticType();
    Image::StaticType();
    Text::StaticType();
    Button::StaticType();
    Joystick::StaticType();
}

}  // namespace ember
