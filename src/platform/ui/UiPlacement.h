#pragma once
#include "platform/math/Math.h"
#include "platform/ui/UiRect.h"

namespace ember {

// Where the layout put one element of a canvas. `rect` is what is drawn and hit, in canvas
// units; `local` is the element's rectangle in its parent's layout space, which its children
// are laid out in; `offset` and `scale` map this element's layout space to canvas units.
struct UiPlacement {
    bool valid = false;
    UiRect rect;
    UiRect local;
    Vec2 localPivot{0.0f};  // the pivot in the parent's layout space
    Vec2 offset{0.0f};
    Vec2 scale{1.0f};
    float rotation = 0;  // degrees, counter-clockwise, about the pivot

    Vec2 ToCanvas(Vec2 layoutPoint) const { return offset + scale * layoutPoint; }
    Vec2 FromCanvas(Vec2 canvasPoint) const {
        return Vec2(scale.x != 0 ? (canvasPoint.x - offset.x) / scale.x : 0.0f,
                    scale.y != 0 ? (canvasPoint.y - offset.y) / scale.y : 0.0f);
    }
    Vec2 pivot() const { return ToCanvas(localPivot); }
};

}  // namespace ember
