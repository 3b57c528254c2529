/*
 * Turns UTF-8 text into positioned glyph quads. Layout decodes one code point at a time with
 * NextCodepoint, fetches its glyph from the atlas and advances a pen along the current line.
 * Alignment needs the widest line, so it is a second pass that shifts the finished quads sideways.
 */
#include "platform/render/TextLayout.h"

#include <algorithm>
#include <cmath>

namespace ember {

// The caller must make sure that `i` is inside the text. Each call consumes at least one byte, so
// a decoding loop always ends. For example, E2 82 AC gives 2, then 0x82, then 0x20AC.
char32_t TextLayout::NextCodepoint(std::string_view s, std::size_t& i) {
    constexpr char32_t kReplacement = 0xFFFD;
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = byte(i++);
    if (c < 0x80) return c;
    int extra = 0;
    char32_t cp = 0;
    if ((c & 0xE0) == 0xC0) {
        extra = 1;
        cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        extra = 2;
        cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        extra = 3;
        cp = c & 0x07;
    } else {
        return kReplacement;
    }
    for (int k = 0; k < extra; ++k) {
        // The offending byte is not consumed, so the next call decodes it by itself: E2 41 reads
        // as U+FFFD followed by "A".
        if (i >= s.size() || (byte(i) & 0xC0) != 0x80) return kReplacement;
        cp = (cp << 6) | (byte(i++) & 0x3F);
    }
    static constexpr char32_t kMinForLength[] = {0, 0x80, 0x800, 0x10000};
    // Rejects values written in more bytes than they need (C0 80 for 0), values beyond the Unicode
    // range, and surrogates.
    if (cp < kMinForLength[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return kReplacement;
    return cp;
}

bool TextLayout::Layout(GlyphAtlas& atlas, std::string_view text, int pixelSize, RenderFrame::Align align,
                        std::vector<GlyphQuad>& quads, Vec2& blockSize) {
    pixelSize = GlyphAtlas::ClampPixelSize(static_cast<float>(pixelSize));
    const GlyphAtlas::LineMetrics metrics = atlas.Metrics(pixelSize);
    // The vector may already hold quads of other texts; lines store index ranges from here on, so
    // alignment leaves those earlier quads alone.
    const std::size_t firstQuad = quads.size();

    struct Line {
        std::size_t firstQuad, endQuad;
        float width;
    };
    std::vector<Line> lines;
    lines.push_back({firstQuad, firstQuad, 0});
    float pen = 0;
    const GlyphAtlas::Glyph* previous = nullptr;
    std::size_t i = 0;
    while (i < text.size()) {
        char32_t cp = NextCodepoint(text, i);
        if (cp == '\r') continue;
        if (cp == '\n') {
            lines.back().endQuad = quads.size();
            lines.back().width = pen;
            lines.push_back({quads.size(), quads.size(), 0});
            pen = 0;
            previous = nullptr;
            continue;
        }
        if (cp == '\t') cp = ' ';
        const GlyphAtlas::Glyph* g = atlas.Find(cp, pixelSize);
        if (!g) {
            // Quads appended so far stay in the vector, unaligned, and blockSize is not set, so
            // the caller has to drop them before trying again.
            if (atlas.Full()) return false;
            continue;  // no font: nothing to place
        }
        if (previous) pen += atlas.Kerning(*previous, *g, pixelSize);
        if (g->size.x > 0) {
            float baseline = metrics.ascent + static_cast<float>(lines.size() - 1) * metrics.lineHeight;
            // Only the quad is rounded. The pen keeps its fraction, so rounding errors do not add
            // up along a line.
            Vec2 min{std::round(pen + g->offset.x), std::round(baseline) + g->offset.y};
            quads.push_back({min, min + g->size, g->uv0, g->uv1});
        }
        // Blanks have no quad but still move the pen and take part in kerning.
        pen += g->advance;
        previous = g;
    }
    lines.back().endQuad = quads.size();
    lines.back().width = pen;

    float width = 0;
    for (const Line& l : lines) width = std::max(width, l.width);
    for (const Line& l : lines) {
        float shift = 0;
        if (align == RenderFrame::Align::Center) shift = std::round((width - l.width) * 0.5f);
        if (align == RenderFrame::Align::Right) shift = std::round(width - l.width);
        for (std::size_t q = l.firstQuad; q < l.endQuad; ++q) {
            quads[q].min.x += shift;
            quads[q].max.x += shift;
        }
    }
    // Empty text still measures one line high, and a trailing line break adds another line.
    blockSize = {std::ceil(width), static_cast<float>(lines.size()) * metrics.lineHeight};
    return true;
}

}  // namespace ember
