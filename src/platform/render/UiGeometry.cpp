/*
 * Boxes and laid-out text become plain triangle lists appended to the caller's vector, six
 * vertices to a whole quad. The public Add methods pick a Plane, which carries 2D units to screen
 * pixels or world metres, and pass it to Panel or Glyphs, so screen and world UI share the same
 * triangle code. Text goes by way of quads_, a scratch list cleared and refilled for each text, so
 * one object can build only one text at a time.
 */
#include "platform/render/UiGeometry.h"

#include <algorithm>
#include <cmath>

namespace ember {

namespace {
constexpr float kNoEdge = 1e6f;  // half size of the "panel" around a glyph: never clipped
}

void UiGeometry::Panel(const Plane& plane, Vec2 min, Vec2 size, float radius, RenderFrame::Fill fill,
                       float amount, Rgba8 colour, std::vector<UiVertex>& out) const {
    // Written as a negated test so that a NaN size is rejected too.
    if (!(size.x > 0 && size.y > 0) || colour.a == 0) return;
    Vec2 half = size * 0.5f;
    Vec2 centre = min + half;
    // A radius above half the shorter side would make the corner arcs overlap: a 100 by 20 panel
    // asking for 30 gets 10.
    radius = std::clamp(radius, 0.0f, std::min(half.x, half.y));
    const Vec2 uv = atlas_.SolidUv();
    auto vertex = [&](Vec2 p) {
        Vec2 local = p - centre;
        out.push_back({plane.At(p), uv, colour, Vec4(local.x, local.y, half.x, half.y), radius});
    };
    auto quad = [&](Vec2 a, Vec2 b) {  // a top-left, b bottom-right
        vertex(a), vertex({b.x, a.y}), vertex(b);
        vertex(a), vertex(b), vertex({a.x, b.y});
    };

    // NaN counts as empty here, because std::clamp would let it through.
    amount = (amount == amount) ? std::clamp(amount, 0.0f, 1.0f) : 0.0f;
    if (fill == RenderFrame::Fill::None || amount >= 1.0f) {
        quad(min, min + size);
        return;
    }
    if (amount <= 0.0f) return;
    if (fill == RenderFrame::Fill::Horizontal) {
        // The shape values still describe the whole panel, so a partly filled bar keeps its
        // rounded left end and gets a straight cut on the right.
        quad(min, {min.x + size.x * amount, min.y + size.y});
        return;
    }
    // Radial: a fan from the centre, clockwise from twelve o'clock, with a point at every corner
    // it passes so the edges stay straight.
    const float end = amount * 2.0f * math::kPi;
    // Angle from twelve o'clock to the top right corner, a quarter of pi for a square. The other
    // corners mirror it.
    const float corner = std::atan2(half.x, half.y);
    // Room for the start, up to four corners and the end. A square at amount 0.5 ends at pi and
    // passes two corners, giving three triangles.
    float angles[6];
    int n = 0;
    angles[n++] = 0;
    for (float a : {corner, math::kPi - corner, math::kPi + corner, 2.0f * math::kPi - corner})
        if (a < end) angles[n++] = a;
    angles[n++] = end;
    // Follows a ray from the centre to the nearer of the side it meets in x and in y. The cosine
    // is negated because y runs down, and a nearly zero component counts as never meeting its
    // side.
    auto rim = [&](float a) {
        Vec2 d{std::sin(a), -std::cos(a)};
        float tx = std::fabs(d.x) > 1e-6f ? half.x / std::fabs(d.x) : kNoEdge;
        float ty = std::fabs(d.y) > 1e-6f ? half.y / std::fabs(d.y) : kNoEdge;
        return centre + d * std::min(tx, ty);
    };
    for (int i = 0; i + 1 < n; ++i) {
        // Skips the sliver left when the fill ends right at a corner.
        if (angles[i + 1] - angles[i] < 1e-6f) continue;
        vertex(centre), vertex(rim(angles[i])), vertex(rim(angles[i + 1]));
    }
}

void UiGeometry::Glyphs(const Plane& plane, Rgba8 colour, std::vector<UiVertex>& out) const {
    if (colour.a == 0) return;
    const Vec4 shape(0, 0, kNoEdge, kNoEdge);
    for (const auto& q : quads_) {
        UiVertex a{plane.At(q.min), q.uv0, colour, shape, 0};
        UiVertex b{plane.At({q.max.x, q.min.y}), {q.uv1.x, q.uv0.y}, colour, shape, 0};
        UiVertex c{plane.At(q.max), q.uv1, colour, shape, 0};
        UiVertex d{plane.At({q.min.x, q.max.y}), {q.uv0.x, q.uv1.y}, colour, shape, 0};
        out.insert(out.end(), {a, b, c, a, c, d});
    }
}

void UiGeometry::AddRect(const RenderFrame::UiRect& r, std::vector<UiVertex>& out) {
    Plane screen{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    Panel(screen, r.position, r.size, r.cornerRadius, r.fill, r.fillAmount, r.colour, out);
}

bool UiGeometry::AddText(const RenderFrame::UiText& t, std::vector<UiVertex>& out) {
    if (t.text.empty()) return true;
    int px = GlyphAtlas::ClampPixelSize(t.size);
    quads_.clear();
    Vec2 block{0, 0};
    // A failed layout returns before anything of this text reaches the output.
    if (!TextLayout::Layout(atlas_, t.text, px, t.align, quads_, block)) return false;
    // A fractional start would smear the glyphs through the atlas's linear filter.
    Vec2 min = glm::round(t.position - t.pivot * block);
    if (t.shadow) {
        // Six percent of the text size, at least one pixel: 16 px gives 1, 40 px gives 2. The
        // shadow goes in first so the text covers it.
        float d = std::max(1.0f, std::round(static_cast<float>(px) * 0.06f));
        Rgba8 shade{20, 14, 10, static_cast<std::uint8_t>(t.colour.a * 0.45f)};
        Glyphs({{min.x + d, min.y + d, 0}, {1, 0, 0}, {0, 1, 0}}, shade, out);
    }
    Glyphs({{min.x, min.y, 0}, {1, 0, 0}, {0, 1, 0}}, t.colour, out);
    return true;
}

void UiGeometry::AddWorldQuad(const RenderFrame::WorldQuad& q, const CameraMatrices& camera,
                              std::vector<UiVertex>& out) {
    Vec3 at = q.position + camera.Right() * q.offset.x + camera.Up() * q.offset.y;
    if (camera.WorldToScreen(at).z <= 0.0f) return;
    // Panel y runs down, so the camera's up axis is negated.
    Plane plane{at, camera.Right(), -camera.Up()};
    Panel(plane, -q.pivot * q.size, q.size, q.cornerRadius, q.fill, q.fillAmount, q.colour, out);
}

int UiGeometry::WorldTextPixelSize(float screenPixels) {
    int px = GlyphAtlas::ClampPixelSize(screenPixels);
    // Rounds to the nearest multiple of four: 33 becomes 32, 34 becomes 36.
    if (px > 32) px = std::min(GlyphAtlas::kMaxPixelSize, (px + 2) / 4 * 4);
    return px;
}

bool UiGeometry::AddWorldText(const RenderFrame::WorldText& t, const CameraMatrices& camera,
                              std::vector<UiVertex>& out) {
    if (t.text.empty() || !(t.size > 0)) return true;
    Vec3 at = t.position + camera.Right() * t.offset.x + camera.Up() * t.offset.y;
    float depth = camera.WorldToScreen(at).z;
    if (depth <= 0.0f) return true;
    int px = WorldTextPixelSize(t.size * camera.PixelsPerMetre(depth));
    quads_.clear();
    Vec2 block{0, 0};
    if (!TextLayout::Layout(atlas_, t.text, px, t.align, quads_, block)) return false;
    // Undoes the choice of raster size, so the text keeps its size in metres when px steps: 0.5 m
    // at 40 px is 0.0125 m per pixel.
    float metresPerPixel = t.size / static_cast<float>(px);
    Vec2 min = -t.pivot * block;
    Vec3 right = camera.Right() * metresPerPixel, down = -camera.Up() * metresPerPixel;
    Glyphs({at + right * min.x + down * min.y, right, down}, t.colour, out);
    return true;
}

}  // namespace ember
