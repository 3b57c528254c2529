/*
 * Computes where a canvas's elements lie by composing placements from the canvas down. Root gives
 * the canvas's own rectangle, Child derives one element from its parent's placement, and Place
 * collects the ancestors and applies Child to them in turn. Nothing is cached, so a result
 * reflects the transforms at the time of the call. AnchoredPositionAt runs the pivot part of Child
 * backwards.
 */
#include "platform/ui/UiLayout.h"

#include <vector>

#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace ember {

Canvas* UiLayout::CanvasOf(const GameObject& object) {
    Canvas* outer = nullptr;
    // The climb goes on past the first match, so of nested canvases the topmost wins.
    for (const GameObject* o = &object; o;
         o = o->transform().parent() ? &o->transform().parent()->gameObject() : nullptr)
        if (Canvas* c = o->GetComponent<Canvas>()) outer = c;
    return outer;
}

UiPlacement UiLayout::Root(const Canvas& canvas, Vec2 canvasSize) {
    UiPlacement p;
    p.valid = true;
    if (canvas.renderMode == Canvas::RenderMode::ScreenSpace) {
        p.local = {Vec2(0.0f), canvasSize};
        p.localPivot = canvasSize * 0.5f;
    } else {
        const RectTransform* rt = canvas.gameObject().GetComponent<RectTransform>();
        Vec2 size = rt ? rt->sizeDelta : Vec2(100.0f);
        Vec2 pivot = rt ? rt->pivot : Vec2(0.5f);
        // The pivot lands on the origin: a width of 100 with pivot 0.25 spans -25 to 75.
        // canvasSize is not used in this branch.
        p.local = {-size * pivot, size * (Vec2(1.0f) - pivot)};
    }
    p.rect = p.local;
    return p;
}

UiPlacement UiLayout::Child(const UiPlacement& parent, const GameObject& child) {
    const Transform& t = child.transform();
    const Vec2 shift(t.localPosition.x, t.localPosition.y);
    const UiRect& r = parent.local;
    UiPlacement p;
    p.valid = true;
    if (const RectTransform* rt = child.GetComponent<RectTransform>()) {
        Vec2 aMin = r.min + rt->anchorMin * r.size();
        Vec2 aMax = r.min + rt->anchorMax * r.size();
        Vec2 size = (aMax - aMin) + rt->sizeDelta;
        // The pivot fixes the position and the size grows around it. In a 200 wide parent starting
        // at 0, anchors 0 and 1, pivot 0.5 and sizeDelta -40 give a pivot at 100 and a span of 20
        // to 180.
        p.localPivot = aMin + (aMax - aMin) * rt->pivot + rt->anchoredPosition + shift;
        p.local.min = p.localPivot - size * rt->pivot;
        p.local.max = p.local.min + size;
    } else {
        p.local = {r.min + shift, r.max + shift};
        p.localPivot = p.local.centre();
    }
    // Scaling about the pivot: this element's layout space, mapped to canvas units.
    Vec2 s(t.localScale.x, t.localScale.y);
    p.scale = parent.scale * s;
    // Scaling about the pivot sends x to pivot * (1 - s) + s * x, and the parent's mapping is
    // applied to that. With pivot 50, scale 2 and an unscaled parent the offset is -50, so 50
    // stays at 50 and 60 goes to 70.
    p.offset = parent.offset + parent.scale * (p.localPivot * (Vec2(1.0f) - s));
    p.rect = {p.ToCanvas(p.local.min), p.ToCanvas(p.local.max)};
    // A negative scale mirrors the corners; they are put back in order because UiRect::Contains
    // needs min <= max.
    if (p.rect.min.x > p.rect.max.x) std::swap(p.rect.min.x, p.rect.max.x);
    if (p.rect.min.y > p.rect.max.y) std::swap(p.rect.min.y, p.rect.max.y);
    // The roll is only added up here; rect stays axis-aligned.
    p.rotation = parent.rotation + math::DeltaAngle(0, math::ToEuler(t.localRotation).z);
    return p;
}

UiPlacement UiLayout::Place(const GameObject& element, const Canvas& canvas, Vec2 canvasSize) {
    std::vector<const GameObject*> chain;
    const GameObject* root = &canvas.gameObject();
    // For the canvas's own object the chain stays empty and the result is Root's placement.
    for (const GameObject* o = &element; o != root;
         o = o->transform().parent() ? &o->transform().parent()->gameObject() : nullptr) {
        if (!o) return {};  // not below this canvas
        chain.push_back(o);
    }
    UiPlacement p = Root(canvas, canvasSize);
    // The chain was gathered from the element upwards, so it is walked in reverse to have each
    // parent placed before its child.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) p = Child(p, **it);
    return p;
}

Vec2 UiLayout::AnchoredPositionAt(const GameObject& element, const UiPlacement& parent, Vec2 canvasPoint) {
    const RectTransform* rt = element.GetComponent<RectTransform>();
    if (!rt) return Vec2(0.0f);
    const UiRect& r = parent.local;
    Vec2 aMin = r.min + rt->anchorMin * r.size();
    Vec2 aMax = r.min + rt->anchorMax * r.size();
    Vec2 reference = aMin + (aMax - aMin) * rt->pivot;
    const Vec3& shift = element.transform().localPosition;
    // Solves Child's pivot formula for anchoredPosition, so the local position that Child adds is
    // taken off here.
    return parent.FromCanvas(canvasPoint) - reference - Vec2(shift.x, shift.y);
}

}  // namespace ember
