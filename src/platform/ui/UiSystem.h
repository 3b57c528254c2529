#pragma once
#include <functional>
#include <map>
#include <vector>

#include "platform/math/Math.h"
#include "platform/scene/Ref.h"
#include "platform/scene/WorldSystem.h"
#include "platform/ui/UiPlacement.h"
#include "platform/ui/UiRect.h"

namespace ember {

class Button;
class Canvas;
class GameObject;
class Joystick;
class World;

// The UI's link to the front end: the window size, pointer input in window pixels (origin top
// left, y down), keyboard axes for the joystick, the order in which canvases and their
// elements are drawn and hit, and world canvases following their objects (camera phase).
//
// A pointer that goes down is given to the top-most button under it; if there is none, to the
// top-most joystick whose rectangle holds it. It keeps that target until it goes up: a press
// that starts on a button never moves the joystick. Screen canvases only take pointers.
class UiSystem : public WorldSystem {
  public:
    explicit UiSystem(World& world);

    void SetWindowSize(Vec2 pixels);
    Vec2 windowSize() const { return window_; }

    void PointerDown(int pointer, Vec2 windowPixel);
    void PointerMove(int pointer, Vec2 windowPixel);
    void PointerUp(int pointer, Vec2 windowPixel);
    void CancelPointers();  // focus lost: every pointer lets go, no clicks
    // The keyboard's joystick axes (each -1, 0 or 1), for every enabled joystick.
    void SetKeyboardAxes(float horizontal, float vertical);

    Vec2 WindowToCanvas(const Canvas& canvas, Vec2 windowPixel) const;
    Vec2 CanvasToWindow(const Canvas& canvas, Vec2 canvasPoint) const;
    // The element's placement in its canvas's units; invalid when it is not below a canvas.
    UiPlacement Place(const GameObject& element) const;
    // A screen element's rectangle in window pixels (min is the top-left corner).
    UiRect WindowRect(const GameObject& element) const;

    Button* ButtonAt(Vec2 windowPixel) const;
    Joystick* JoystickAt(Vec2 windowPixel) const;

    // Every active element of every enabled canvas, back to front: canvases by sorting order
    // (world canvases first), then each tree parents before children, in child order.
    using Visitor = std::function<void(const Canvas&, const GameObject&, const UiPlacement&)>;
    void ForEachInDrawOrder(const Visitor& visit) const;
    std::vector<Canvas*> CanvasesInDrawOrder() const;

    void AddCanvas(Canvas& canvas);
    void RemoveCanvas(Canvas& canvas);
    void AddJoystick(Joystick& joystick);
    void RemoveJoystick(Joystick& joystick);

    void CameraStep(float deltaTime) override;

  private:
    struct Held {
        Ref<Button> button;
        Ref<Joystick> joystick;
    };
    // Walks one canvas front to back until `stop` returns true.
    bool VisitFrontToBack(const Canvas& canvas, const GameObject& object, const UiPlacement& placement,
                          const std::function<bool(const GameObject&, const UiPlacement&)>& stop) const;
    void VisitBackToFront(const Canvas& canvas, const GameObject& object, const UiPlacement& placement,
                          const Visitor& visit) const;
    template <class T>
    T* TopMostAt(Vec2 windowPixel) const;

    Vec2 window_;
    std::vector<Canvas*> canvases_;
    std::vector<Joystick*> joysticks_;
    std::map<int, Held> held_;
};

}  // namespace ember
