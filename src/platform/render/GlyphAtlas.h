#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/math/Math.h"

namespace ember {

// Glyphs of one TrueType font, rasterised on first use at the exact pixel size they are drawn
// at (so text stays crisp at every size) and packed into one single-channel texture. A corner of
// the texture is solid, so plain shapes can share the text's texture and draw call.
class GlyphAtlas {
  public:
    static constexpr int kSize = 1024;
    static constexpr int kMinPixelSize = 4;
    static constexpr int kMaxPixelSize = 200;

    struct Glyph {
        Vec2 offset{0, 0};  // top-left of the bitmap from the pen position on the baseline, y down
        Vec2 size{0, 0};    // bitmap pixels; zero for blanks
        Vec2 uv0{0, 0}, uv1{0, 0};
        float advance = 0;
        int index = 0;  // the font's glyph index, for kerning
    };

    struct LineMetrics {
        float ascent;  // baseline below the top of a line
        float lineHeight;
    };

    // The DejaVu Sans shipped with the system's fonts, or "" when none is installed.
    static std::string DefaultFontPath();

    // Loads the font; on failure Loaded() is false and Error() says which file and why.
    explicit GlyphAtlas(const std::string& fontPath);
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    bool Loaded() const { return font_ != nullptr; }
    const std::string& Error() const { return error_; }

    static int ClampPixelSize(float size);
    LineMetrics Metrics(int pixelSize) const;
    // The glyph of a code point (the font's missing-glyph box if it has none), rasterised now if
    // needed. Null when the font is not loaded or the texture is full (see Full()).
    const Glyph* Find(char32_t codepoint, int pixelSize);
    float Kerning(const Glyph& left, const Glyph& right, int pixelSize) const;

    // True once a glyph did not fit since the last Reset: the caller resets and lays out again.
    bool Full() const { return full_; }
    void Reset();

    const std::vector<std::uint8_t>& Pixels() const { return pixels_; }
    // Changes since the texture was last uploaded.
    bool Dirty() const { return dirty_; }
    void MarkUploaded() { dirty_ = false; }
    Vec2 SolidUv() const;

  private:
    struct Font;
    bool Pack(int w, int h, int& x, int& y);

    std::unique_ptr<Font> font_;
    std::string error_;
    std::vector<std::uint8_t> pixels_;
    std::unordered_map<std::uint64_t, Glyph> glyphs_;
    int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
    bool full_ = false;
    bool dirty_ = true;
};

}  // namespace ember
