#pragma once
#include <vector>

#include "platform/math/Math.h"
#include "platform/math/Rgba8.h"
#include "platform/render/CameraMatrices.h"
#include "platform/render/GlyphAtlas.h"
#include "platform/render/RenderFrame.h"
#include "platform/render/TextLayout.h"

namespace ember {

// A vertex of the UI passes. `shape` is the point relative to its panel's centre and the
// panel's half size, in the panel's own units, so the shader can round corners and smooth edges.
struct UiVertex {
    Vec3 position;
    Vec2 uv;
    Rgba8 colour;
    Vec4 shape;
    float cornerRadius;
};

// Turns UI rectangles and texts, on screen or facing the camera in the world, into triangles
// that all use the glyph atlas (plain shapes sample its solid corner).
class UiGeometry {
  public:
    explicit UiGeometry(GlyphAtlas& atlas) : atlas_(atlas) {}

    void AddRect(const RenderFrame::UiRect& rect, std::vector<UiVertex>& out);
    // False when the glyph atlas filled up (reset it and build the frame's UI again).
    bool AddText(const RenderFrame::UiText& text, std::vector<UiVertex>& out);
    void AddWorldQuad(const RenderFrame::WorldQuad& quad, const CameraMatrices& camera,
                      std::vector<UiVertex>& out);
    bool AddWorldText(const RenderFrame::WorldText& text, const CameraMatrices& camera,
                      std::vector<UiVertex>& out);

    // The atlas size world text at this many screen pixels is rasterised at: exact when small,
    // in steps of four above 32 px, so a moving camera does not fill the atlas with sizes.
    static int WorldTextPixelSize(float screenPixels);

  private:
    // Maps the panel's 2D units (x right, y down) to output positions.
    struct Plane {
        Vec3 origin;
        Vec3 axisX;
        Vec3 axisY;
        Vec3 At(Vec2 p) const { return origin + axisX * p.x + axisY * p.y; }
    };

    void Panel(const Plane& plane, Vec2 min, Vec2 size, float radius, RenderFrame::Fill fill, float amount,
               Rgba8 colour, std::vector<UiVertex>& out) const;
    void Glyphs(const Plane& plane, Rgba8 colour, std::vector<UiVertex>& out) const;

    GlyphAtlas& atlas_;
    std::vector<TextLayout::GlyphQuad> quads_;
};

}  // namespace ember
