#pragma once
#include <string_view>
#include <vector>

#include "platform/math/Math.h"
#include "platform/render/GlyphAtlas.h"
#include "platform/render/RenderFrame.h"

namespace ember {

// Places the glyphs of a UTF-8 text in lines: quads in pixels relative to the top-left corner of
// the text's block (y down), each line aligned inside the block, glyphs on whole pixels.
class TextLayout {
  public:
    struct GlyphQuad {
        Vec2 min, max;
        Vec2 uv0, uv1;
    };

    // Appends the quads to `quads` and sets the block's size. False when the atlas filled up on
    // the way (the caller resets it and lays out again); blanks and unknown bytes never fail.
    static bool Layout(GlyphAtlas& atlas, std::string_view utf8, int pixelSize, RenderFrame::Align align,
                       std::vector<GlyphQuad>& quads, Vec2& blockSize);

    // Decodes the code point at `i` and moves past it; malformed bytes read as U+FFFD.
    static char32_t NextCodepoint(std::string_view text, std::size_t& i);
};

}  // namespace ember
