#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/log/Log.h"
#include "platform/render/DebugShapes.h"
#include "platform/render/FrameBatcher.h"

using namespace ember;

namespace {
struct BatcherFixture : testing::Test {
    GlyphAtlas atlas{GlyphAtlas::DefaultFontPath()};
    FrameBatcher batcher{atlas};
    RenderFrame frame;
    FrameBatches out;

    void SetUp() override { ASSERT_TRUE(atlas.Loaded()) << atlas.Error(); }
    void Build() {
        CameraMatrices camera(frame.camera, 1000, 1000);
        batcher.Build(frame, camera, out);
    }
};

Mat4 At(float x) {
    return glm::translate(Mat4(1.0f), Vec3(x, 0, 5));
}

// Bounds of the vertices' 2D positions.
void Bounds(const std::vector<UiVertex>& v, Vec2& lo, Vec2& hi) {
    lo = Vec2(1e9f), hi = Vec2(-1e9f);
    for (const auto& p : v) {
        lo = glm::min(lo, Vec2(p.position));
        hi = glm::max(hi, Vec2(p.position));
    }
}
}  // namespace

// Shapes group into one instance range per mesh, opaque before see-through, casters first, so the
// shadow pass draws a prefix; draw calls do not grow with the number of shapes.
TEST_F(BatcherFixture, ShapesBatchByMeshWithCastersFirst) {
    const PrimitiveMesh meshes[] = {PrimitiveMesh::Cube, PrimitiveMesh::Sphere, PrimitiveMesh::Cube};
    for (int i = 0; i < 300; ++i) {
        Rgba8 colour{static_cast<std::uint8_t>(i), 0, 0, static_cast<std::uint8_t>(i % 10 == 0 ? 128 : 255)};
        frame.AddMesh(meshes[i % 3], At(static_cast<float>(i)), colour, i % 4 != 0);
    }
    Build();
    ASSERT_EQ(out.instances.size(), 300u);
    ASSERT_EQ(out.meshBatches.size(), 4u);  // cube, sphere, then see-through cube and sphere
    EXPECT_EQ(out.meshBatches[0].mesh, PrimitiveMesh::Cube);
    EXPECT_FALSE(out.meshBatches[1].transparent);
    EXPECT_TRUE(out.meshBatches[2].transparent);
    EXPECT_TRUE(out.meshBatches[3].transparent);
    int total = 0;
    for (const auto& b : out.meshBatches) {
        total += b.count;
        for (int k = b.first; k < b.first + b.count; ++k) {
            const auto& inst = out.instances[static_cast<std::size_t>(k)];
            int i = static_cast<int>(inst.model[3].x + 0.5f);
            EXPECT_EQ(meshes[i % 3], b.mesh);
            EXPECT_EQ(inst.colour.r, static_cast<std::uint8_t>(i)) << "colour travels with its shape";
            EXPECT_EQ(b.transparent, inst.colour.a < 255);
            bool casts = i % 4 != 0 && !b.transparent;
            EXPECT_EQ(casts, k < b.first + b.casters) << "shape " << i;
        }
    }
    EXPECT_EQ(total, 300);
    EXPECT_EQ(out.DrawCalls(), 1 + 4 + 2);  // sky, four batches, two shadow batches

    frame.ClearLists();
    frame.AddMesh(static_cast<PrimitiveMesh>(42), At(0), {});  // bad data is left out, not drawn wild
    Build();
    EXPECT_TRUE(out.instances.empty());
}

// With culling on, a shape out of sight is drawn only into the shadow map when it lies in the
// sun's box (it may throw a shadow into the view), and not at all otherwise.
TEST_F(BatcherFixture, ShapesOutOfSightAreLeftOutOfThePassesTheyCannotReach) {
    frame.camera.position = {0, 0, 0};
    frame.camera.rotation = Quat(1, 0, 0, 0);  // looking along +z
    const CameraMatrices camera(frame.camera, 1000, 1000);
    // The sun's box: 20 m either way around the origin.
    const Mat4 sunBox = glm::ortho(-20.0f, 20.0f, -20.0f, 20.0f, -20.0f, 20.0f);
    struct Case {
        const char* what;
        Vec3 at;
        bool casts;
        bool transparent;
        int drawn, shadowOnly, casters;  // of the one batch, -1: no batch at all
    };
    const Case cases[] = {
        {"in sight", {0, 0, 5}, true, false, 1, 0, 1},
        {"behind, in the sun's box", {0, 0, -5}, true, false, 1, 1, 1},
        {"behind, casting no shadow", {0, 0, -5}, false, false, -1, 0, 0},
        {"behind, beyond the sun's box", {0, 0, -50}, true, false, -1, 0, 0},
        {"see-through, behind", {0, 0, -5}, false, true, -1, 0, 0},
        {"straddling the edge of the view", {3.3f, 0, 5}, true, false, 1, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        frame.meshes.clear();
        Rgba8 colour{200, 100, 50, static_cast<std::uint8_t>(c.transparent ? 128 : 255)};
        frame.AddMesh(PrimitiveMesh::Cube, glm::translate(Mat4(1.0f), c.at), colour, colour, c.casts);
        batcher.CullTo(camera.ViewProjection(), sunBox);
        batcher.Build(frame, camera, out);
        if (c.drawn < 0) {
            EXPECT_TRUE(out.meshBatches.empty());
            continue;
        }
        ASSERT_EQ(out.meshBatches.size(), 1u);
        EXPECT_EQ(out.meshBatches[0].count, c.drawn);
        EXPECT_EQ(out.meshBatches[0].shadowOnly, c.shadowOnly);
        EXPECT_EQ(out.meshBatches[0].casters, c.casters);
    }
}

TEST_F(BatcherFixture, ParticlesSortFarToNearAndDropTheUnseen) {
    frame.particles = {{{0, 0, 5}, 1, {}},
                       {{0, 0, 20}, 1, {}},
                       {{0, 0, -3}, 1, {}},
                       {{0, 0, 9}, 0, {}},
                       {{0, 0, 12}, 1, {255, 255, 255, 0}},
                       {{1, 0, 10}, 1, {}}};
    Build();
    ASSERT_EQ(out.particles.size(), 3u);
    EXPECT_EQ(out.particles[0].position.z, 20);
    EXPECT_EQ(out.particles[1].position.z, 10);
    EXPECT_EQ(out.particles[2].position.z, 5);
}

// Fill amounts cut the panel's geometry: horizontal keeps the left part, radial sweeps
// clockwise from twelve o'clock; nothing at zero, the whole panel at one.
TEST_F(BatcherFixture, FillAmountsCutPanels) {
    struct Case {
        RenderFrame::Fill fill;
        float amount;
        Vec2 lo, hi;  // expected bounds; lo.x > hi.x means "no geometry"
    };
    const Case cases[] = {
        {RenderFrame::Fill::None, 0.0f, {100, 200}, {300, 300}},
        {RenderFrame::Fill::Horizontal, 0.25f, {100, 200}, {150, 300}},
        {RenderFrame::Fill::Horizontal, 0.0f, {1, 0}, {0, 0}},
        {RenderFrame::Fill::Horizontal, 7.0f, {100, 200}, {300, 300}},
        {RenderFrame::Fill::Radial, 0.25f, {200, 200}, {300, 250}},  // top-right quarter
        {RenderFrame::Fill::Radial, 0.5f, {200, 200}, {300, 300}},   // right half
        {RenderFrame::Fill::Radial, 0.0f, {1, 0}, {0, 0}},
        {RenderFrame::Fill::Radial, 1.0f, {100, 200}, {300, 300}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.fill) << " " << c.amount);
        frame.ClearLists();
        RenderFrame::UiRect r;
        r.position = {100, 200};
        r.size = {200, 100};
        r.fill = c.fill;
        r.fillAmount = c.amount;
        frame.AddRect(r);
        Build();
        if (c.lo.x > c.hi.x) {
            EXPECT_TRUE(out.screenUi.empty());
            continue;
        }
        ASSERT_FALSE(out.screenUi.empty());
        EXPECT_EQ(out.screenUi.size() % 3, 0u);
        Vec2 lo, hi;
        Bounds(out.screenUi, lo, hi);
        EXPECT_NEAR(lo.x, c.lo.x, 1e-3f);
        EXPECT_NEAR(lo.y, c.lo.y, 1e-3f);
        EXPECT_NEAR(hi.x, c.hi.x, 1e-3f);
        EXPECT_NEAR(hi.y, c.hi.y, 1e-3f);
        // The shader's rounded shape is measured from the whole panel, whatever part is filled.
        EXPECT_EQ(Vec2(out.screenUi[0].shape.z, out.screenUi[0].shape.w), Vec2(100, 50));
    }
}

// Text sits where its pivot and alignment say, on whole pixels, one quad per visible glyph.
TEST_F(BatcherFixture, TextFollowsPivotAndAlignment) {
    struct Case {
        Vec2 pivot;
        RenderFrame::Align align;
    };
    const Case cases[] = {{{0, 0}, RenderFrame::Align::Left},
                          {{0.5f, 0.5f}, RenderFrame::Align::Center},
                          {{1, 1}, RenderFrame::Align::Right}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pivot.x);
        frame.ClearLists();
        RenderFrame::UiText t;
        t.text = "Meat 12\nCooked";
        t.position = {500, 400};
        t.pivot = c.pivot;
        t.size = 40;
        t.align = c.align;
        frame.AddText(t);
        Build();
        ASSERT_EQ(out.screenUi.size(), 12u * 6u);  // 12 glyphs with ink; the blank makes none
        Vec2 lo, hi;
        Bounds(out.screenUi, lo, hi);
        // The ink stays inside the block, which spans two lines of 40 px around the pivot.
        Vec2 blockMin = t.position - c.pivot * Vec2(hi.x - lo.x, 80.0f);
        EXPECT_NEAR(lo.x, blockMin.x, 4.0f);
        EXPECT_GE(lo.y, t.position.y - c.pivot.y * 80.0f - 0.5f);
        EXPECT_LE(hi.y, t.position.y + (1 - c.pivot.y) * 80.0f + 0.5f);
        for (const auto& v : out.screenUi) {
            EXPECT_EQ(v.position.x, std::round(v.position.x));
            EXPECT_EQ(v.position.y, std::round(v.position.y));
        }
        // The last six glyph quads are the second line's, "Cooked".
        float secondLineLeft = 1e9f, secondLineRight = -1e9f;
        for (std::size_t i = 6 * 6; i < out.screenUi.size(); ++i) {
            secondLineLeft = std::min(secondLineLeft, out.screenUi[i].position.x);
            secondLineRight = std::max(secondLineRight, out.screenUi[i].position.x);
        }
        float expected = c.align == RenderFrame::Align::Left ? secondLineLeft - lo.x
                         : c.align == RenderFrame::Align::Right
                             ? secondLineRight - hi.x
                             : (secondLineLeft + secondLineRight - lo.x - hi.x) * 0.5f;
        EXPECT_NEAR(expected, 0.0f, 3.0f) << "second line against the block";
    }
}

TEST_F(BatcherFixture, WorldUiFacesTheCameraAndHidesBehindIt) {
    frame.camera.rotation = math::FromEuler({0, 90, 0});  // looking along +x
    RenderFrame::WorldQuad q;
    q.position = {10, 0, 0};
    q.size = {2, 1};
    frame.AddWorldQuad(q);
    q.position = {-10, 0, 0};  // behind
    frame.AddWorldQuad(q);
    RenderFrame::WorldText t;
    t.text = "Hi";
    t.position = {-5, 0, 0};
    frame.AddWorldText(t);
    Build();
    ASSERT_EQ(out.worldUi.size(), 6u);
    for (const auto& v : out.worldUi)
        EXPECT_NEAR(v.position.x, 10.0f, 1e-4f) << "in the plane facing the camera";
    float loZ = 1e9f, hiZ = -1e9f, loY = 1e9f, hiY = -1e9f;
    for (const auto& v : out.worldUi) {
        loZ = std::min(loZ, v.position.z), hiZ = std::max(hiZ, v.position.z);
        loY = std::min(loY, v.position.y), hiY = std::max(hiY, v.position.y);
    }
    EXPECT_NEAR(hiZ - loZ, 2.0f, 1e-4f);  // the camera's right is -z here
    EXPECT_NEAR(hiY - loY, 1.0f, 1e-4f);
}

// Text of many large sizes cannot fit the atlas even alone: the frame says so. The next frame
// starts the atlas over and all its text is there.
TEST_F(BatcherFixture, AtlasOverflowIsReportedAndTheNextFrameStartsOver) {
    for (int size = 150; size <= 200; size += 2) {
        RenderFrame::UiText t;
        t.text = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
        t.size = static_cast<float>(size);
        frame.AddText(t);
    }
    LogCapture log;
    Build();
    EXPECT_TRUE(log.Contains("does not fit the glyph atlas"));
    frame.ClearLists();
    RenderFrame::UiText small;
    small.text = "$1,250";
    small.size = 30;
    frame.AddText(small);
    Build();
    EXPECT_EQ(out.screenUi.size(), 6u * 6u);
}

TEST(GlyphAtlas, MissingFontSaysWhichFileAndDrawsNoText) {
    GlyphAtlas atlas("/nonexistent/Font.ttf");
    EXPECT_FALSE(atlas.Loaded());
    EXPECT_NE(atlas.Error().find("/nonexistent/Font.ttf"), std::string::npos);
    FrameBatcher batcher(atlas);
    RenderFrame frame;
    frame.AddText({"hello", {0, 0}, {0, 0}, 20, {}, RenderFrame::Align::Left, false});
    frame.AddRect({{0, 0}, {10, 10}, {}, 0, RenderFrame::Fill::None, 1});
    FrameBatches out;
    batcher.Build(frame, CameraMatrices(frame.camera, 100, 100), out);
    EXPECT_EQ(out.screenUi.size(), 6u) << "the rectangle still draws";
}

TEST(TextLayout, DecodesUtf8AndReplacesMalformedBytes) {
    struct Case {
        std::string text;
        std::vector<char32_t> expected;
    };
    const Case cases[] = {
        {"A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x8D\x96", {U'A', 0xE9, 0x20AC, 0x1F356}},
        {"\xC3", {0xFFFD}},          // cut short
        {"\xC0\xAF", {0xFFFD}},      // overlong
        {"\xED\xA0\x80", {0xFFFD}},  // a lone surrogate
        {"\xFF"
         "b",
         {0xFFFD, U'b'}},
    };
    for (const Case& c : cases) {
        std::vector<char32_t> got;
        for (std::size_t i = 0; i < c.text.size();) got.push_back(TextLayout::NextCodepoint(c.text, i));
        EXPECT_EQ(got, c.expected) << c.text;
    }
}

// Debug outlines: a box has its twelve edges at the transformed corners, circles keep their
// radius; the batcher turns each line into two vertices for one draw.
TEST_F(BatcherFixture, DebugShapesOutlineWhereTheyStand) {
    Mat4 t = glm::translate(Mat4(1.0f), Vec3(5, 0, 0)) * glm::mat4_cast(math::FromEuler({0, 90, 0}));
    DebugShapes::Box(frame, t, {1, 2, 3}, {});
    ASSERT_EQ(frame.lines.size(), 12u);
    for (const auto& l : frame.lines) {
        for (Vec3 p : {l.from, l.to}) {
            EXPECT_NEAR(std::fabs(p.x - 5), 3.0f, 1e-4f);  // the box's z now runs along x
            EXPECT_NEAR(std::fabs(p.y), 2.0f, 1e-4f);
            EXPECT_NEAR(std::fabs(p.z), 1.0f, 1e-4f);
        }
        float length = glm::length(l.to - l.from);
        EXPECT_TRUE(std::fabs(length - 2) < 1e-4f || std::fabs(length - 4) < 1e-4f ||
                    std::fabs(length - 6) < 1e-4f);
    }
    frame.lines.clear();
    DebugShapes::Capsule(frame, {0, 0, 0}, {0, 3, 0}, 0.5f, {});
    EXPECT_EQ(frame.lines.size(), 6u * DebugShapes::kCircleSegments + 4u);
    frame.lines.clear();
    DebugShapes::Sphere(frame, {1, 1, 1}, 2.0f, {});
    for (const auto& l : frame.lines) EXPECT_NEAR(glm::length(l.from - Vec3(1)), 2.0f, 1e-4f);
    Build();
    EXPECT_EQ(out.lines.size(), frame.lines.size() * 2);
}
