#pragma once
#include "platform/math/Math.h"
#include "platform/ui/UiPlacement.h"

namespace ember {

class Canvas;
class GameObject;

// The layout rules: how a canvas's rectangle and its elements' rect transforms become
// rectangles in canvas units. An element without a RectTransform fills its parent.
class UiLayout {
  public:
    // The outermost canvas above (or on) the object; null when it is not part of a UI.
    static Canvas* CanvasOf(const GameObject& object);
    // A canvas of `canvasSize` units: screen canvases span [0, size]; world canvases are
    // their own rect transform's size about its pivot at their object's origin.
    static UiPlacement Root(const Canvas& canvas, Vec2 canvasSize);
    static UiPlacement Child(const UiPlacement& parent, const GameObject& child);
    // Any element below `canvas` (walks down from the canvas).
    static UiPlacement Place(const GameObject& element, const Canvas& canvas, Vec2 canvasSize);
    // The anchored position that puts the element's pivot on a canvas point.
    static Vec2 AnchoredPositionAt(const GameObject& element, const UiPlacement& parent, Vec2 canvasPoint);
};

}  // namespace ember
