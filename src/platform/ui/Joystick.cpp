/*
 * Turns thumb drags and keyboard axes into one direction and moves the stick's visuals to match.
 * Press sets the origin, Drag measures from it and Release zeroes the drag; thumb and keyboard
 * input both pass through Shape before being stored. Direction picks one of the two by whether the
 * stick is held and applies snapping on reading, so the handle follows the unsnapped drag.
 * Enabling and disabling add the stick to and remove it from the UiSystem.
 */
#include "platform/ui/Joystick.h"

#include <cmath>

#include "platform/scene/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiSystem.h"

namespace ember {

EMBER_DEFINE_TYPE(Joystick)
void Joystick::Reflect(Reflector<Joystick>& r) {
    r.Field("handleRange", &Joystick::handleRange)
        .Field("deadZone", &Joystick::deadZone)
        .Field("snapX", &Joystick::snapX)
        .Field("snapY", &Joystick::snapY)
        .Field("hideWhenReleased", &Joystick::hideWhenReleased)
        .Field("background", &Joystick::background)
        .Field("handle", &Joystick::handle);
}

namespace {

float Sign(float v) {
    return v > 0 ? 1.0f : (v < 0 ? -1.0f : 0.0f);
}

// Degrees between the input and straight up, 0..180.
float AngleFromUp(Vec2 v) {
    float len = std::sqrt(v.x * v.x + v.y * v.y);
    if (len <= 0) return 0;
    // The quotient is clamped because rounding could push it just past 1, where acos gives NaN.
    return std::acos(std::fmax(-1.0f, std::fmin(1.0f, v.y / len))) * math::kRad2Deg;
}

}  // namespace

Vec2 Joystick::Shape(Vec2 raw) const {
    float len = std::sqrt(raw.x * raw.x + raw.y * raw.y);
    // Lengths past the dead zone are not rescaled: with deadZone 0.2, a length of 0.2 reads 0 and
    // 0.21 stays 0.21.
    if (len <= deadZone || len <= 0) return Vec2(0.0f);
    return len > 1 ? raw / len : raw;
}

Vec2 Joystick::Direction() const {
    Vec2 v = held_ ? drag_ : keys_;
    Vec2 out = v;
    if (snapX && v.x != 0) {
        float a = AngleFromUp(v);
        // Angles come from the unsnapped input, so the axes don't affect each other. A drag of
        // (0.5, 0.5) is at 45 degrees and snaps to (1, 1), which is longer than 1.
        out.x = (a < 22.5f || a > 157.5f) ? 0.0f : Sign(v.x);
    }
    if (snapY && v.y != 0) {
        float a = AngleFromUp(v);
        out.y = a < 67.5f ? 1.0f : (a > 112.5f ? -1.0f : 0.0f);
    }
    return out;
}

void Joystick::SetKeyboardAxes(float horizontal, float vertical) {
    keys_ = Shape(
        Vec2(std::fmax(-1.0f, std::fmin(1.0f, horizontal)), std::fmax(-1.0f, std::fmin(1.0f, vertical))));
}

void Joystick::Press(Vec2 canvasPoint) {
    held_ = true;
    origin_ = canvasPoint;
    drag_ = Vec2(0.0f);
    if (GameObject* bg = background.Get()) bg->SetActive(true);
    PlaceVisuals();
}

void Joystick::Drag(Vec2 canvasPoint) {
    if (!held_) return;
    // With handleRange 150, a drag of (75, 0) gives (0.5, 0) and one of (300, 0) gives (1, 0). A
    // range of zero or less reads as no input instead of dividing by it.
    drag_ = handleRange > 0 ? Shape((canvasPoint - origin_) / handleRange) : Vec2(0.0f);
    PlaceVisuals();
}

void Joystick::Release() {
    held_ = false;
    drag_ = Vec2(0.0f);
    PlaceVisuals();
    if (GameObject* bg = background.Get(); bg && hideWhenReleased) bg->SetActive(false);
}

void Joystick::PlaceVisuals() {
    // Multiplying by the range turns the input back into canvas units, so the handle stops
    // handleRange from the centre however far the thumb goes.
    if (GameObject* h = handle.Get())
        if (auto* rt = h->GetComponent<RectTransform>()) rt->anchoredPosition = drag_ * handleRange;
    GameObject* bg = background.Get();
    // After a release only the handle goes back; the background stays where the press put it.
    if (!bg || !held_) return;
    Transform* parent = bg->transform().parent();
    auto* rt = bg->GetComponent<RectTransform>();
    Canvas* canvas = UiLayout::CanvasOf(*bg);
    auto* ui = gameObject().world().FindSystem<UiSystem>();
    if (!parent || !rt || !canvas || !ui) return;
    // The parent is placed, not the background itself, because an anchored position is measured in
    // the parent's layout space.
    UiPlacement above = UiLayout::Place(parent->gameObject(), *canvas, canvas->Size(ui->windowSize()));
    if (above.valid) rt->anchoredPosition = UiLayout::AnchoredPositionAt(*bg, above, origin_);
}

void Joystick::Start() {
    // A stick that is already held when Start runs stays visible.
    if (GameObject* bg = background.Get(); bg && hideWhenReleased && !held_) bg->SetActive(false);
}

void Joystick::OnEnable() {
    gameObject().world().System<UiSystem>().AddJoystick(*this);
}

void Joystick::OnDisable() {
    // Only the input is let go here: the visuals may be in the middle of being switched off.
    held_ = false;
    drag_ = keys_ = Vec2(0.0f);
    if (auto* ui = gameObject().world().FindSystem<UiSystem>()) ui->RemoveJoystick(*this);
}

}  // namespace ember
