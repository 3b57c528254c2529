/*
 * Rasterises glyphs on demand into one square single-channel image and remembers where each one
 * lies. Find is the centre: it looks a glyph up by code point and pixel size, and for a new one
 * asks Pack for space and draws it there. When Pack fails, full_ is set and the caller has to use
 * Reset to regain room. Whatever changes the pixels sets dirty_. Without a usable font error_
 * tells why, Find returns null and Metrics falls back to estimates.
 */
#include "platform/render/GlyphAtlas.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <stb_truetype.h>

namespace ember {

// stbtt_fontinfo points into the file's bytes and does not copy them, so data must stay alive and
// unchanged as long as info is used.
struct GlyphAtlas::Font {
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    int ascent = 0, descent = 0, lineGap = 0;
};

static constexpr int kSolidBlock = 4;  // the solid corner, in texels
static constexpr int kPadding = 1;

std::string GlyphAtlas::DefaultFontPath() {
    const char* candidates[] = {
        "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
        "/usr/share/fonts/TTF/DejaVuSans.ttf",
        "/usr/share/fonts/dejavu/DejaVuSans.ttf",
    };
    // With an error code, a path that cannot be examined counts as absent and does not throw.
    std::error_code ec;
    for (const char* path : candidates)
        if (std::filesystem::is_regular_file(path, ec)) return path;
    return "";
}

GlyphAtlas::GlyphAtlas(const std::string& fontPath) : pixels_(static_cast<std::size_t>(kSize) * kSize, 0) {
    // This comes before the early returns, so the solid block exists even when no font loads.
    Reset();
    if (fontPath.empty()) {
        error_ = "no font: DejaVuSans.ttf is not installed (package fonts-dejavu-core)";
        return;
    }
    std::ifstream in(fontPath, std::ios::binary);
    if (!in) {
        error_ = "font " + fontPath + ": cannot be opened";
        return;
    }
    auto font = std::make_unique<Font>();
    font->data.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // stb_truetype receives only a pointer and cannot know the length, so the size is tested
    // before it reads the header.
    int offset = font->data.size() >= 12 ? stbtt_GetFontOffsetForIndex(font->data.data(), 0) : -1;
    if (offset < 0 || !stbtt_InitFont(&font->info, font->data.data(), offset)) {
        error_ = "font " + fontPath + ": not a TrueType font";
        return;
    }
    stbtt_GetFontVMetrics(&font->info, &font->ascent, &font->descent, &font->lineGap);
    // font_ is set only after everything succeeded, so a non-null font_ means an initialised font.
    font_ = std::move(font);
}

GlyphAtlas::~GlyphAtlas() = default;

int GlyphAtlas::ClampPixelSize(float size) {
    // NaN has to leave early because lround gives no specified result for it.
    if (!(size == size)) return kMinPixelSize;  // NaN
    return std::clamp(static_cast<int>(std::lround(size)), kMinPixelSize, kMaxPixelSize);
}

GlyphAtlas::LineMetrics GlyphAtlas::Metrics(int pixelSize) const {
    // Estimate without a font: at 20 pixels the ascent is 16 and the line height 20.
    if (!font_) return {static_cast<float>(pixelSize) * 0.8f, static_cast<float>(pixelSize)};
    float scale = stbtt_ScaleForPixelHeight(&font_->info, static_cast<float>(pixelSize));
    // Descent is negative below the baseline, so subtracting it adds to the height: ascent 1900,
    // descent -500 and gap 0 make 2400 font units.
    return {static_cast<float>(font_->ascent) * scale,
            static_cast<float>(font_->ascent - font_->descent + font_->lineGap) * scale};
}

void GlyphAtlas::Reset() {
    std::fill(pixels_.begin(), pixels_.end(), std::uint8_t{0});
    for (int y = 0; y < kSolidBlock; ++y)
        for (int x = 0; x < kSolidBlock; ++x) pixels_[static_cast<std::size_t>(y) * kSize + x] = 255;
    // This ends the life of every Glyph that Find has returned, so no pointer may be kept across a
    // Reset.
    glyphs_.clear();
    // The first shelf starts to the right of the solid block, which keeps glyphs from overwriting
    // it.
    shelfX_ = kSolidBlock + kPadding;
    shelfY_ = 0;
    shelfHeight_ = kSolidBlock;
    full_ = false;
    dirty_ = true;
}

Vec2 GlyphAtlas::SolidUv() const {
    // The centre of the block, 2 texels in from each edge, so that linear filtering also reads
    // only solid texels.
    float c = (kSolidBlock * 0.5f) / kSize;
    return {c, c};
}

// Fills the image in rows from left to right. A row is as high as its tallest glyph: after heights
// 10 and 14 the next row starts 15 texels lower, padding included. Space is not given back until
// Reset.
bool GlyphAtlas::Pack(int w, int h, int& x, int& y) {
    if (w > kSize || h > kSize) return false;
    if (shelfX_ + w > kSize) {  // next shelf
        shelfY_ += shelfHeight_ + kPadding;
        shelfX_ = 0;
        shelfHeight_ = 0;
    }
    if (shelfY_ + h > kSize) return false;
    x = shelfX_;
    y = shelfY_;
    shelfX_ += w + kPadding;
    shelfHeight_ = std::max(shelfHeight_, h);
    return true;
}

const GlyphAtlas::Glyph* GlyphAtlas::Find(char32_t codepoint, int pixelSize) {
    if (!font_) return nullptr;
    pixelSize = std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
    // The size fills the upper 32 bits and the code point the lower, so two different pairs cannot
    // share a key.
    std::uint64_t key = (static_cast<std::uint64_t>(pixelSize) << 32) | codepoint;
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return &it->second;

    const stbtt_fontinfo* info = &font_->info;
    float scale = stbtt_ScaleForPixelHeight(info, static_cast<float>(pixelSize));
    Glyph g;
    g.index = stbtt_FindGlyphIndex(info, static_cast<int>(codepoint));
    int advance = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(info, g.index, &advance, &bearing);
    g.advance = static_cast<float>(advance) * scale;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    stbtt_GetGlyphBitmapBox(info, g.index, scale, scale, &x0, &y0, &x1, &y1);
    int w = x1 - x0, h = y1 - y0;
    // A glyph without ink, such as a space, takes no room in the atlas but is still cached for its
    // advance.
    if (w > 0 && h > 0 && !stbtt_IsGlyphEmpty(info, g.index)) {
        int px = 0, py = 0;
        if (!Pack(w, h, px, py)) {
            // The glyph is not cached, so a later call tries again once Reset has made room.
            full_ = true;
            return nullptr;
        }
        // The row stride is that of the whole atlas, so the glyph is drawn straight into its
        // place.
        stbtt_MakeGlyphBitmap(info, &pixels_[static_cast<std::size_t>(py) * kSize + px], w, h, kSize, scale,
                              scale, g.index);
        // The box is relative to the pen on the baseline with y downwards, so y0 is negative for
        // parts above the baseline.
        g.offset = {static_cast<float>(x0), static_cast<float>(y0)};
        g.size = {static_cast<float>(w), static_cast<float>(h)};
        g.uv0 = {static_cast<float>(px) / kSize, static_cast<float>(py) / kSize};
        g.uv1 = {static_cast<float>(px + w) / kSize, static_cast<float>(py + h) / kSize};
        dirty_ = true;
    }
    return &glyphs_.emplace(key, g).first->second;
}

// Unlike Find, this does not clamp pixelSize, so pass the same in-range size the glyphs were
// fetched with.
float GlyphAtlas::Kerning(const Glyph& left, const Glyph& right, int pixelSize) const {
    if (!font_) return 0;
    float scale = stbtt_ScaleForPixelHeight(&font_->info, static_cast<float>(pixelSize));
    return static_cast<float>(stbtt_GetGlyphKernAdvance(&font_->info, left.index, right.index)) * scale;
}

}  // namespace ember
