/*
 * Lists the layout fields for reflection and turns two common layouts, pinned and stretched, into
 * field values.
 */
#include "platform/ui/RectTransform.h"

namespace ember {

EMBER_DEFINE_TYPE(RectTransform)
void RectTransform::Reflect(Reflector<RectTransform>& r) {
    r.Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("anchoredPosition", &RectTransform::anchoredPosition)
        .Field("sizeDelta", &RectTransform::sizeDelta);
}

void RectTransform::Pin(Vec2 anchor, Vec2 position, Vec2 size) {
    anchorMin = anchorMax = pivot = anchor;
    anchoredPosition = position;
    sizeDelta = size;
}

void RectTransform::Stretch(Vec2 insetMin, Vec2 insetMax) {
    anchorMin = Vec2(0.0f);
    anchorMax = Vec2(1.0f);
    pivot = Vec2(0.5f);
    // Insets of 10 left and 30 right give a width delta of -40 and move the centre by -10: in a
    // 200 wide parent the element spans 10 to 170.
    sizeDelta = -(insetMin + insetMax);
    anchoredPosition = (insetMin - insetMax) * 0.5f;
}

}  // namespace ember
