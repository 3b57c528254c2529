#pragma once
#include "platform/math/Math.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/scene/Component.h"

namespace ember {

// Where a UI element sits inside its parent's rectangle, in canvas units (y up). The anchors
// are fractions of the parent's rectangle: equal anchors pin a point (a HUD corner: (0, 1)),
// differing ones stretch with the parent (a full-width bar: x from 0 to 1). `anchoredPosition`
// moves the pivot from the anchors' reference point; `sizeDelta` is the size beyond the
// anchors' span (the whole size when the anchors meet). The object's transform adds on top:
// local position (x, y) moves the element, local scale (x, y) scales it and its children about
// the pivot, and the roll (z angle) turns what is drawn, as tweens and animations expect.
class RectTransform : public Component {
    EMBER_COMPONENT(RectTransform)
  public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0.0f};
    Vec2 sizeDelta{100.0f, 100.0f};

    // Shorthands for building layouts in code.
    void Pin(Vec2 anchor, Vec2 position, Vec2 size);                       // anchors and pivot at `anchor`
    void Stretch(Vec2 insetMin = Vec2(0.0f), Vec2 insetMax = Vec2(0.0f));  // fill the parent, less insets
};

}  // namespace ember
