#pragma once
#include <optional>
#include <set>
#include <string>

#include "platform/render/RenderFrame.h"

namespace ember {

class GameObject;
class UiSystem;

// The UI as a frame draws it: every active, enabled Image and Text of the enabled canvases, in
// the UI system's draw order (world canvases, then screen canvases, each back to front). Screen
// canvases go into RenderFrame::ui, placed exactly where the UI system hits pointers, so what a
// thumb sees is what it presses; world canvases (health bars, price boxes, bubbles) go into
// RenderFrame::worldUi as camera-facing quads and texts at their elements' world points.
//
// Sprites the renderer knows: "" (a plain rectangle), "rounded" (corners of 24 canvas units)
// and "pill" or "circle" (round ends: half the shorter side). Any other name draws a plain
// rectangle, with one warning per name.
class UiDrawList {
  public:
    static constexpr float kRoundedCorner = 24.0f;  // canvas units

    // Appends the UI for a viewport of `width` x `height` pixels. The layout is the UI system's,
    // for its window size, scaled to the viewport (a high-density display draws more pixels
    // than the window has).
    void Build(const UiSystem& ui, RenderFrame& frame, int width, int height);

  private:
    // The corner radius of `sprite` on a rectangle of `size` canvas units, in canvas units;
    // nothing for a name the renderer does not know.
    static std::optional<float> CornerRadius(const std::string& sprite, Vec2 size);
    float Corner(const GameObject& element, const std::string& sprite, Vec2 size);

    std::set<std::string> warnedSprites_;
};

}  // namespace ember
