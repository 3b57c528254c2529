/*
 * Keeps a list of the pointers now pressed and appends an event to the caller's vector as each
 * goes down, moves or lifts. The mouse and each finger have one entry apiece, which fixes the id
 * from down to up. Fingers pass through ToPixels first, so SetWindowSize has to be current before
 * touches arrive.
 */
#include "platform/input/PointerTracker.h"

#include <algorithm>

namespace ember {

void PointerTracker::SetWindowSize(int width, int height) {
    // A window without an area, such as 0 by 0, counts as one pixel each way.
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
}

Vec2 PointerTracker::ToPixels(Vec2 n) const {
    // Positions outside the window are pulled to its edge: at a width of 800, an x of 1.2 becomes
    // 800.
    return {std::clamp(n.x, 0.0f, 1.0f) * static_cast<float>(width_),
            std::clamp(n.y, 0.0f, 1.0f) * static_cast<float>(height_)};
}

PointerTracker::Pressed* PointerTracker::Find(bool mouse, std::int64_t finger) {
    // The finger is ignored for the mouse, which has a single entry. The returned pointer is good
    // only until pressed_ changes.
    for (auto& p : pressed_)
        if (p.mouse == mouse && (mouse || p.finger == finger)) return &p;
    return nullptr;
}

int PointerTracker::FreeTouchId() const {
    // With ids 1 and 3 in use this returns 2. It ends because pressed_ is finite.
    for (int id = 1;; ++id) {
        bool used =
            std::any_of(pressed_.begin(), pressed_.end(), [id](const Pressed& p) { return p.id == id; });
        if (!used) return id;
    }
}

InputEvent PointerTracker::Event(InputEventType type, const Pressed& p) {
    InputEvent e;
    e.type = type;
    e.pointerId = p.id;
    e.touch = !p.mouse;
    e.position = p.last;
    return e;
}

void PointerTracker::Lift(bool mouse, std::int64_t finger, Vec2 pixels, std::vector<InputEvent>& out) {
    auto it = std::find_if(pressed_.begin(), pressed_.end(), [&](const Pressed& p) {
        return p.mouse == mouse && (mouse || p.finger == finger);
    });
    if (it == pressed_.end()) return;  // an up without its down (pressed before focus came back)
    // Event copies `last`, so the lifting position is stored first.
    it->last = pixels;
    out.push_back(Event(InputEventType::PointerUp, *it));
    pressed_.erase(it);
}

void PointerTracker::MouseDown(Vec2 pixels, std::vector<InputEvent>& out) {
    if (Pressed* p = Find(true, 0)) {  // a second button while one is held: still one pointer
        p->last = pixels;
        return;
    }
    pressed_.push_back({kMousePointer, true, 0, pixels});
    out.push_back(Event(InputEventType::PointerDown, pressed_.back()));
}

void PointerTracker::MouseMove(Vec2 pixels, std::vector<InputEvent>& out) {
    // Moves with no button held produce no event.
    if (Pressed* p = Find(true, 0)) {
        p->last = pixels;
        out.push_back(Event(InputEventType::PointerMove, *p));
    }
}

void PointerTracker::MouseUp(Vec2 pixels, std::vector<InputEvent>& out) {
    Lift(true, 0, pixels, out);
}

void PointerTracker::TouchDown(std::int64_t finger, Vec2 normalized, std::vector<InputEvent>& out) {
    // A repeated down for a finger already pressed keeps its id and sends nothing.
    if (Find(false, finger)) return;
    pressed_.push_back({FreeTouchId(), false, finger, ToPixels(normalized)});
    out.push_back(Event(InputEventType::PointerDown, pressed_.back()));
}

void PointerTracker::TouchMove(std::int64_t finger, Vec2 normalized, std::vector<InputEvent>& out) {
    if (Pressed* p = Find(false, finger)) {
        p->last = ToPixels(normalized);
        out.push_back(Event(InputEventType::PointerMove, *p));
    }
}

void PointerTracker::TouchUp(std::int64_t finger, Vec2 normalized, std::vector<InputEvent>& out) {
    Lift(false, finger, ToPixels(normalized), out);
}

void PointerTracker::ReleaseAll(std::vector<InputEvent>& out) {
    for (const auto& p : pressed_) out.push_back(Event(InputEventType::PointerUp, p));
    pressed_.clear();
}

int PointerTracker::PressedCount() const {
    return static_cast<int>(pressed_.size());
}

}  // namespace ember
