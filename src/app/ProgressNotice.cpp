#include "app/ProgressNotice.h"

#include <algorithm>

namespace ember {

void ProgressNotice::Draw(RenderFrame& frame, const std::string& text, int width, int height) {
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    const float size = std::max(12.0f, std::min(w, h) * 0.04f);
    // A generous width for the text: about 0.55 of the line height a character.
    const float boxWidth = std::min(w * 0.94f, size * (0.55f * static_cast<float>(text.size()) + 1.6f));
    const float boxHeight = size * 1.6f;
    // Just below the money counter of the portrait HUD.
    const Vec2 corner{(w - boxWidth) * 0.5f, h * 0.095f};
    RenderFrame::UiRect box;
    box.position = corner;
    box.size = {boxWidth, boxHeight};
    box.colour = Rgba8{24, 20, 16, 190};
    box.cornerRadius = boxHeight * 0.5f;
    frame.AddRect(box);
    RenderFrame::UiText line;
    line.text = text;
    line.position = {w * 0.5f, corner.y + boxHeight * 0.5f};
    line.pivot = {0.5f, 0.5f};
    line.size = size;
    line.colour = Rgba8{255, 226, 160, 255};
    line.align = RenderFrame::Align::Center;
    frame.AddText(line);
}

}  // namespace ember
