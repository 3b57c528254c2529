/*
 * Connects window input and drawing to the canvases and joysticks that register with it. Drawing
 * walks the sorted canvases back to front, and hit testing walks the same order in reverse, so
 * what is drawn last is hit first. A press is stored per pointer id in held_, and later moves and
 * releases go to that stored target without a new search. Layout is worked out afresh for each
 * query from window_, so a new window size takes effect at the next call. The camera step moves
 * and turns world canvases.
 */
#include "platform/ui/UiSystem.h"

#include <algorithm>

#include "platform/camera/CameraSystem.h"
#include "platform/camera/MainCamera.h"
#include "platform/scene/World.h"
#include "platform/sceneio/Settings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/UiLayout.h"

namespace ember {

UiSystem::UiSystem(World& world) : window_(Settings::Active().referenceResolution) {
    // World canvases turn to the camera the brain has just placed, so the camera phase must
    // run first: systems step in the order they were made.
    world.System<CameraSystem>();
}

void UiSystem::SetWindowSize(Vec2 pixels) {
    // A size with a zero or negative side is ignored and the last usable one stays.
    if (pixels.x > 0 && pixels.y > 0) window_ = pixels;
}

// ---------------------------------------------------------------------------------------------
// Geometry

Vec2 UiSystem::WindowToCanvas(const Canvas& canvas, Vec2 p) const {
    float s = canvas.ScaleFactor(window_);
    // The flip of y is done in pixels, before the division: in a window 1920 high at scale 2,
    // pixel y 1720 is canvas y 100.
    return Vec2(p.x / s, (window_.y - p.y) / s);
}

Vec2 UiSystem::CanvasToWindow(const Canvas& canvas, Vec2 p) const {
    float s = canvas.ScaleFactor(window_);
    return Vec2(p.x * s, window_.y - p.y * s);
}

UiPlacement UiSystem::Place(const GameObject& element) const {
    Canvas* canvas = UiLayout::CanvasOf(element);
    if (!canvas) return {};
    return UiLayout::Place(element, *canvas, canvas->Size(window_));
}

UiRect UiSystem::WindowRect(const GameObject& element) const {
    Canvas* canvas = UiLayout::CanvasOf(element);
    UiPlacement p = Place(element);
    if (!canvas || !p.valid) return {};
    Vec2 a = CanvasToWindow(*canvas, p.rect.min), b = CanvasToWindow(*canvas, p.rect.max);
    // Flipping y swaps top and bottom, so the canvas's max y gives the window's min y: at scale 1
    // and height 1920, canvas y 100 to 300 becomes 1620 to 1820.
    return {Vec2(a.x, b.y), Vec2(b.x, a.y)};
}

std::vector<Canvas*> UiSystem::CanvasesInDrawOrder() const {
    std::vector<Canvas*> list;
    for (Canvas* c : canvases_)
        if (UiLayout::CanvasOf(c->gameObject()) == c) list.push_back(c);  // nested ones draw with their root
    // The sort is stable, so canvases of the same mode and sorting order keep the order in which
    // they were added.
    std::stable_sort(list.begin(), list.end(), [](const Canvas* a, const Canvas* b) {
        bool aScreen = a->renderMode == Canvas::RenderMode::ScreenSpace;
        bool bScreen = b->renderMode == Canvas::RenderMode::ScreenSpace;
        if (aScreen != bScreen) return !aScreen;
        return a->sortingOrder < b->sortingOrder;
    });
    return list;
}

void UiSystem::VisitBackToFront(const Canvas& canvas, const GameObject& object, const UiPlacement& placement,
                                const Visitor& visit) const {
    visit(canvas, object, placement);
    // Checking each child's own flag is enough, because an inactive parent ends the walk before
    // its children are reached.
    for (GameObject* child : object.transform().Children())
        if (child->activeSelf() && !child->IsDestroyed())
            VisitBackToFront(canvas, *child, UiLayout::Child(placement, *child), visit);
}

void UiSystem::ForEachInDrawOrder(const Visitor& visit) const {
    for (Canvas* c : CanvasesInDrawOrder())
        VisitBackToFront(*c, c->gameObject(), UiLayout::Root(*c, c->Size(window_)), visit);
}

// The exact reverse of VisitBackToFront: last child first, and the object itself after all its
// children. A true from stop unwinds the whole recursion.
bool UiSystem::VisitFrontToBack(
    const Canvas& canvas, const GameObject& object, const UiPlacement& placement,
    const std::function<bool(const GameObject&, const UiPlacement&)>& stop) const {
    const auto& children = object.transform().Children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        GameObject* child = *it;
        if (child->activeSelf() && !child->IsDestroyed() &&
            VisitFrontToBack(canvas, *child, UiLayout::Child(placement, *child), stop))
            return true;
    }
    return stop(object, placement);
}

template <class T>
T* UiSystem::TopMostAt(Vec2 windowPixel) const {
    auto canvases = CanvasesInDrawOrder();
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        const Canvas& canvas = **it;
        if (canvas.renderMode != Canvas::RenderMode::ScreenSpace) continue;
        Vec2 point = WindowToCanvas(canvas, windowPixel);
        T* found = nullptr;
        VisitFrontToBack(canvas, canvas.gameObject(), UiLayout::Root(canvas, canvas.Size(window_)),
                         [&](const GameObject& o, const UiPlacement& p) {
                             T* t = o.GetComponent<T>();
                             // Only elements with an enabled T can stop the walk, so an image
                             // lying over a button does not block it. A child is tested even where
                             // it reaches outside its parent's rectangle.
                             if (!t || !t->isActiveAndEnabled() || !p.rect.Contains(point)) return false;
                             found = t;
                             return true;
                         });
        if (found) return found;
    }
    return nullptr;
}

Button* UiSystem::ButtonAt(Vec2 windowPixel) const {
    return TopMostAt<Button>(windowPixel);
}
Joystick* UiSystem::JoystickAt(Vec2 windowPixel) const {
    return TopMostAt<Joystick>(windowPixel);
}

// ---------------------------------------------------------------------------------------------
// Input

void UiSystem::PointerDown(int pointer, Vec2 windowPixel) {
    // The old press is ended at the new position, which also erases its entry, so the new press
    // starts with an empty one.
    if (held_.count(pointer)) PointerUp(pointer, windowPixel);  // a lost release
    if (Button* button = ButtonAt(windowPixel)) {
        // The press is stored before the button is told, so a CancelPointers call made during
        // PointerDown would already find it.
        held_[pointer].button = button;
        button->PointerDown();
        return;
    }
    Joystick* stick = JoystickAt(windowPixel);
    // No entry is stored in this case, so the pointer's later moves and release are ignored, even
    // if it slides onto a button.
    if (!stick || stick->IsHeld()) return;  // one thumb per stick
    // The canvas is not null here: the stick was found by walking down from one.
    Canvas* canvas = UiLayout::CanvasOf(stick->gameObject());
    held_[pointer].joystick = stick;
    stick->Press(WindowToCanvas(*canvas, windowPixel));
}

void UiSystem::PointerMove(int pointer, Vec2 windowPixel) {
    auto it = held_.find(pointer);
    // Pointers that hold a button have an entry too, but no joystick, and end at the next check.
    if (it == held_.end()) return;
    Joystick* stick = it->second.joystick.Get();
    // A stick disabled during a drag has already reset itself in OnDisable; the entry stays until
    // the pointer goes up.
    if (!stick || !stick->isActiveAndEnabled()) return;
    if (Canvas* canvas = UiLayout::CanvasOf(stick->gameObject()))
        stick->Drag(WindowToCanvas(*canvas, windowPixel));
}

void UiSystem::PointerUp(int pointer, Vec2 windowPixel) {
    auto it = held_.find(pointer);
    if (it == held_.end()) return;
    // The entry is copied and erased before any target is called, so a handler that comes back
    // into the pointer methods finds this pointer already free and cannot invalidate an iterator
    // still in use.
    Held held = it->second;
    held_.erase(it);
    if (Joystick* stick = held.joystick.Get(); stick && stick->isActiveAndEnabled()) stick->Release();
    Button* button = held.button.Get();
    if (!button || !button->isActiveAndEnabled()) return;
    UiPlacement p = Place(button->gameObject());
    Canvas* canvas = UiLayout::CanvasOf(button->gameObject());
    // The button is placed again at release, since it may have moved since the press. Leaving it
    // and coming back still counts as over; only the release point matters.
    bool over = canvas && p.valid && p.rect.Contains(WindowToCanvas(*canvas, windowPixel));
    button->PointerUp(over);
}

void UiSystem::CancelPointers() {
    // The map is emptied before the loop, so pointer calls made by a target cannot change what is
    // being walked. The clear is needed because a moved-from map is not guaranteed to be empty.
    auto held = std::move(held_);
    held_.clear();
    for (auto& [pointer, h] : held) {
        if (Joystick* stick = h.joystick.Get(); stick && stick->isActiveAndEnabled()) stick->Release();
        if (Button* button = h.button.Get(); button && button->isActiveAndEnabled()) button->PointerUp(false);
    }
}

void UiSystem::SetKeyboardAxes(float horizontal, float vertical) {
    // Each stick keeps the values until the next call. One enabled later reads 0 from the keyboard
    // until then, as it was not in the list.
    for (Joystick* j : joysticks_) j->SetKeyboardAxes(horizontal, vertical);
}

// ---------------------------------------------------------------------------------------------

void UiSystem::AddCanvas(Canvas& canvas) {
    // The search keeps a repeated add from listing a canvas twice, which would draw it twice. The
    // list holds plain pointers, so a canvas must be removed before it is destroyed.
    if (std::find(canvases_.begin(), canvases_.end(), &canvas) == canvases_.end())
        canvases_.push_back(&canvas);
}
void UiSystem::RemoveCanvas(Canvas& canvas) {
    canvases_.erase(std::remove(canvases_.begin(), canvases_.end(), &canvas), canvases_.end());
}
void UiSystem::AddJoystick(Joystick& joystick) {
    if (std::find(joysticks_.begin(), joysticks_.end(), &joystick) == joysticks_.end())
        joysticks_.push_back(&joystick);
}
void UiSystem::RemoveJoystick(Joystick& joystick) {
    joysticks_.erase(std::remove(joysticks_.begin(), joysticks_.end(), &joystick), joysticks_.end());
}

void UiSystem::CameraStep(float) {
    for (Canvas* c : canvases_) {
        if (c->renderMode != Canvas::RenderMode::WorldSpace) continue;
        Transform& t = c->transform();
        // With no object to follow, the canvas keeps its position and may still turn to the
        // camera.
        if (GameObject* target = c->follow.Get())
            t.SetPosition(target->transform().position() + c->followOffset);
        // The camera's rotation is copied, not aimed at its position, so canvases at different
        // places all face the same way.
        if (c->faceCamera) t.SetRotation(MainCamera::rotation());
    }
}

}  // namespace ember
