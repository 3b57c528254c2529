#include "platform/render/UiDrawList.h"

#include <algorithm>
#include <cmath>

#include "platform/log/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

namespace ember {

namespace {

RenderFrame::Align AlignOf(const Text& text) {
    int h = text.HorizontalAlignment();
    return h < 0 ? RenderFrame::Align::Left : h > 0 ? RenderFrame::Align::Right : RenderFrame::Align::Center;
}

// The point of a text's block that sits on its anchor: (0, 0) top left, (1, 1) bottom right.
Vec2 TextPivot(const Text& text) {
    return Vec2(static_cast<float>(text.HorizontalAlignment() + 1) * 0.5f,
                static_cast<float>(1 - text.VerticalAlignment()) * 0.5f);
}

// Light text over the world reads better with a soft dark copy behind it; dark text sits on
// panels and does not need one.
bool WantsShadow(Rgba8 c) {
    return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b > 150.0f;
}

// What an image fills of its rectangle (canvas units), and how the renderer finishes the fill.
struct ImageFill {
    UiRect rect;
    RenderFrame::Fill fill = RenderFrame::Fill::None;
    float amount = 1.0f;
};

ImageFill FillOf(const Image& image, const UiRect& rect) {
    switch (image.fillMethod) {
        case Image::FillMethod::Horizontal:
            return {rect, RenderFrame::Fill::Horizontal, image.FillAmount()};
        case Image::FillMethod::Radial:
            return {rect, RenderFrame::Fill::Radial, image.FillAmount()};
        case Image::FillMethod::Vertical:
            break;
    }
    return {image.FilledRect(rect), RenderFrame::Fill::None, 1.0f};
}

}  // namespace

std::optional<float> UiDrawList::CornerRadius(const std::string& sprite, Vec2 size) {
    if (sprite.empty()) return 0.0f;
    float half = 0.5f * std::min(std::fabs(size.x), std::fabs(size.y));
    if (sprite == "rounded") return std::min(kRoundedCorner, half);
    if (sprite == "pill" || sprite == "circle") return half;
    return std::nullopt;
}

float UiDrawList::Corner(const GameObject& element, const std::string& sprite, Vec2 size) {
    if (auto radius = CornerRadius(sprite, size)) return *radius;
    if (warnedSprites_.insert(sprite).second)
        Log::Warning("UI image " + element.Path() + ": unknown sprite \"" + sprite +
                     "\" (known: rounded, pill, circle); drawn as a plain rectangle");
    return 0.0f;
}

void UiDrawList::Build(const UiSystem& ui, RenderFrame& frame, int width, int height) {
    const Vec2 window = ui.windowSize();
    if (width <= 0 || height <= 0 || window.x <= 0 || window.y <= 0) return;
    const Vec2 toViewport(static_cast<float>(width) / window.x, static_cast<float>(height) / window.y);
    const float viewportScale = 0.5f * (toViewport.x + toViewport.y);

    ui.ForEachInDrawOrder([&](const Canvas& canvas, const GameObject& element, const UiPlacement& placement) {
        if (!placement.valid) return;
        const Image* image = element.GetComponent<Image>();
        const Text* text = element.GetComponent<Text>();
        if (image && !image->isActiveAndEnabled()) image = nullptr;
        if (text && (!text->isActiveAndEnabled() || text->text.empty())) text = nullptr;
        if (!image && !text) return;

        if (canvas.renderMode == Canvas::RenderMode::ScreenSpace) {
            // Canvas units (y up) to viewport pixels (y down).
            const float pixels = canvas.ScaleFactor(window) * viewportScale;
            auto toScreen = [&](const UiRect& r, Vec2& min, Vec2& size) {
                Vec2 a = ui.CanvasToWindow(canvas, r.min) * toViewport;
                Vec2 b = ui.CanvasToWindow(canvas, r.max) * toViewport;
                min = Vec2(a.x, b.y);
                size = Vec2(b.x - a.x, a.y - b.y);
            };
            if (image) {
                ImageFill f = FillOf(*image, placement.rect);
                RenderFrame::UiRect rect;
                toScreen(f.rect, rect.position, rect.size);
                rect.colour = image->color;
                rect.cornerRadius = Corner(element, image->sprite, placement.rect.size()) * pixels;
                rect.fill = f.fill;
                rect.fillAmount = f.amount;
                frame.AddRect(rect);
            }
            // Text grows and shrinks with its element's scale, so a pop-up scaled to nothing
            // (hidden between plays) shows nothing.
            const float textScale = std::abs(placement.scale.y);
            if (text && textScale > 1e-3f) {
                RenderFrame::UiText t;
                Vec2 min, size;
                toScreen(placement.rect, min, size);
                t.text = text->text;
                t.pivot = TextPivot(*text);
                t.position = min + size * t.pivot;
                t.size = text->fontSize * textScale * pixels;
                t.colour = text->color;
                t.align = AlignOf(*text);
                t.shadow = WantsShadow(text->color);
                frame.AddText(t);
            }
            return;
        }

        // A world canvas: its units are worldUnitsPerPixel metres in the plane of its object,
        // which faces the camera; each element is drawn at its world point, facing the camera.
        const Mat4 toWorld = canvas.transform().LocalToWorld();
        const float metres = canvas.worldUnitsPerPixel;
        const Vec2 stretch(glm::length(Vec3(toWorld[0])) * metres, glm::length(Vec3(toWorld[1])) * metres);
        auto worldPoint = [&](Vec2 p) {
            return Vec3(toWorld * Vec4(p.x * metres, p.y * metres, 0.0f, 1.0f));
        };
        if (image) {
            ImageFill f = FillOf(*image, placement.rect);
            RenderFrame::WorldQuad quad;
            quad.position = worldPoint(f.rect.centre());
            quad.size = f.rect.size() * stretch;
            quad.pivot = {0.5f, 0.5f};
            quad.colour = image->color;
            quad.cornerRadius =
                Corner(element, image->sprite, placement.rect.size()) * std::min(stretch.x, stretch.y);
            quad.fill = f.fill;
            quad.fillAmount = f.amount;
            frame.AddWorldQuad(quad);
        }
        if (text) {
            RenderFrame::WorldText t;
            t.text = text->text;
            t.pivot = TextPivot(*text);
            const UiRect& r = placement.rect;
            // The pivot is measured down from the top; canvas y runs up.
            t.position = worldPoint(Vec2(r.min.x + r.size().x * t.pivot.x, r.max.y - r.size().y * t.pivot.y));
            t.size = text->fontSize * stretch.y;
            t.colour = text->color;
            t.align = AlignOf(*text);
            frame.AddWorldText(t);
        }
    });
}

}  // namespace ember
