/*
 * Works out a canvas's size and its scale to the window, and keeps it registered with the UiSystem
 * while enabled.
 */
#include "platform/ui/Canvas.h"

#include <cmath>

#include "platform/scene/World.h"
#include "platform/sceneio/Settings.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace ember {

EMBER_DEFINE_TYPE(Canvas)
void Canvas::Reflect(Reflector<Canvas>& r) {
    r.Field("renderMode", &Canvas::renderMode)
        .Field("referenceResolution", &Canvas::referenceResolution)
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .Field("sortingOrder", &Canvas::sortingOrder)
        .Field("follow", &Canvas::follow)
        .Field("followOffset", &Canvas::followOffset)
        .Field("faceCamera", &Canvas::faceCamera)
        .Field("worldUnitsPerPixel", &Canvas::worldUnitsPerPixel);
}

Vec2 Canvas::ReferenceResolution() const {
    Vec2 r = referenceResolution;
    // One side at 0 or below rejects the pair as a whole.
    if (r.x <= 0 || r.y <= 0) r = Settings::Active().referenceResolution;
    if (r.x <= 0 || r.y <= 0) r = Vec2(1080, 1920);
    return r;
}

float Canvas::ScaleFactor(Vec2 window) const {
    if (renderMode == RenderMode::WorldSpace) return 1;
    Vec2 ref = ReferenceResolution();
    // An empty window would put log2(0) into the scale, and Size divides by the result.
    if (window.x <= 0 || window.y <= 0) return 1;
    float match = math::Clamp01(matchWidthOrHeight);
    float logW = std::log2(window.x / ref.x), logH = std::log2(window.y / ref.y);
    // Blending logarithms balances opposite ratios: a window twice as wide and half as tall as the
    // reference gives 1 and -1, so match 0.5 yields scale 1, where a plain average would yield
    // 1.25.
    return std::exp2(logW + (logH - logW) * match);
}

Vec2 Canvas::Size(Vec2 window) const {
    if (renderMode == RenderMode::WorldSpace) {
        const RectTransform* rt = gameObject().GetComponent<RectTransform>();
        return rt ? rt->sizeDelta : Vec2(100.0f);
    }
    // A 2160 x 3840 window with reference 1080 x 1920 has scale 2, so the canvas measures 1080 x
    // 1920.
    return window / ScaleFactor(window);
}

void Canvas::OnEnable() {
    gameObject().world().System<UiSystem>().AddCanvas(*this);
}

void Canvas::OnDisable() {
    if (auto* ui = gameObject().world().FindSystem<UiSystem>()) ui->RemoveCanvas(*this);
}

}  // namespace ember
