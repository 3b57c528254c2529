/*
 * Draws two demo scenes with the real GL renderer and judges the result by counting pixels of
 * expected colours; it is compiled only where EMBER_HAS_WINDOW is defined. Each test starts a
 * private X server, then for a portrait and a landscape size opens a window, initialises the
 * renderer, fills a world, and runs, builds and renders three rounds. The last picture is
 * captured, saved as a PNG and checked. Where no X server can start, the tests skip instead of
 * failing.
 */
#ifdef EMBER_HAS_WINDOW
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "app/TypeCatalog.h"
#include "platform/render/DemoScene.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/XvfbServer.h"
#include "platform/render/gl/Renderer.h"
#include "platform/render/gl/Screenshot.h"
#include "platform/render/gl/Window.h"
#include "platform/scene/World.h"
#include "platform/sceneio/SceneLoader.h"
#include "platform/sceneio/Settings.h"
#include "platform/ui/UiSystem.h"

using namespace ember;

namespace {

// The grass as the mesh shader lights a surface facing straight up, with the sun fully on it or
// blocked by `shadowStrength`.
Rgba8 GrassUnderSun(const RenderFrame& f, float sunVisible) {
    // Undoes the 2.2 gamma of an 8-bit colour, because light may only be added and multiplied in
    // linear values. The return statement applies the inverse power.
    auto lin = [](Rgba8 c) {
        return Vec3(std::pow(c.r / 255.0f, 2.2f), std::pow(c.g / 255.0f, 2.2f), std::pow(c.b / 255.0f, 2.2f));
    };
    Vec3 ambient = lin(f.environment.skyColour) * f.environment.ambientIntensity;
    // The sun's direction is the way its light travels, so the negated y is the cosine against an
    // upward normal. The clamp keeps a sun below the horizon from taking light away.
    float facing = std::max(0.0f, -math::Normalized(f.sun.direction).y);
    // Full visibility gives 1; none gives 1 minus the strength. A strength of 0.6, for example,
    // leaves 0.4 of the sunlight in shadow, and the ambient part is untouched.
    float sun = 1.0f - f.sun.shadowStrength * (1.0f - sunVisible);
    Vec3 c = lin(DemoScene::kGrass) * (ambient + lin(f.sun.colour) * f.sun.intensity * facing * sun);
    return Rgba8::FromFloat(
        Vec4(std::pow(c.x, 1 / 2.2f), std::pow(c.y, 1 / 2.2f), std::pow(c.z, 1 / 2.2f), 1));
}

// Compares each channel by itself and ignores alpha. The subtraction is done in int, so the order
// of the two colours does not matter.
bool Near(Rgba8 a, Rgba8 b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

// Opening the window starts the system's message bus client and loads the GL driver, which keep
// allocations for the life of the process; those are theirs, not leaks of ours.
std::unique_ptr<Window> OpenWindow(const WindowOptions& options, std::string& error) {
#if defined(__SANITIZE_ADDRESS__)
    // Leak checking is off for this one call only. The matching enable must run before the
    // function returns, or later leaks of the tests would go unreported.
    __lsan_disable();
#endif
    auto window = Window::Create(options, error);
#if defined(__SANITIZE_ADDRESS__)
    __lsan_enable();
#endif
    return window;
}

// The environment variable lets a run keep its pictures in a chosen place. If it is set but empty,
// the joined path is just the file name, in the working directory.
std::string OutputDirectory() {
    const char* dir = std::getenv("EMBER_SCREENSHOT_DIR");
    return dir ? dir : ::testing::TempDir();
}

}  // namespace

// Opens a real window on a private X display, draws the demo island (scene objects with renderers,
// lighting, smoke and a HUD) with Mesa's GL and reads the picture back: it must show sunlit and
// shadowed grass and the HUD's money text.
TEST(RenderSmoke, DemoSceneShowsLitAndShadowedGroundAndHudText) {
    // Declared outside the loop so that the server outlives each window and renderer opened on it.
    test::XvfbServer x;
    std::string error;
    if (!x.Start(error)) GTEST_SKIP() << "no X server could start, so nothing was drawn: " << error;

    struct Case {
        int width, height;
        const char* file;
        bool debugView;
    };
    for (const Case& c : {Case{540, 960, "render_smoke_portrait.png", false},
                          Case{960, 540, "render_smoke_landscape_debug.png", true}}) {
        SCOPED_TRACE(c.file);
        WindowOptions options;
        options.width = c.width;
        options.height = c.height;
        options.vsync = false;
        auto window = OpenWindow(options, error);
        ASSERT_TRUE(window) << "X display " << x.Display() << " is up but: " << error;
        // Declared after the window, so it is destroyed first, while the window it draws to still
        // exists.
        Renderer renderer;
        ASSERT_TRUE(renderer.Initialise(error)) << error;

        // The size actually obtained, not the one requested, drives the build, the capture and the
        // pixel loops.
        const int w = window->DrawableWidth(), h = window->DrawableHeight();
        World world;
        DemoScene::Build(world);
        world.System<RenderSystem>().debugView = c.debugView;
        RenderFrame frame;
        std::vector<InputEvent> events;
        RgbaImage image;
        for (int i = 0; i < 3; ++i) {  // a few frames, as a run would: the atlas fills on the first
            window->PollEvents(events);
            world.RunFrames(40, 1.0 / 60);  // the smoke rises
            world.System<RenderSystem>().BuildFrame(frame, w, h);
            renderer.Render(frame, w, h);
            // Read before the swap, since GL leaves the back buffer's contents undefined after it.
            if (i == 2) image = Screenshot::Capture(w, h);
            window->SwapBuffers();
        }
        std::string path = (std::filesystem::path(OutputDirectory()) / c.file).string();
        // Written before the colour checks, so the picture is there to look at when one of them
        // fails.
        ASSERT_TRUE(Screenshot::WritePng(image, path, error)) << error;

        // The expected colours come from the lighting in the frame itself, so changing the demo's
        // sun or sky does not call for new numbers here.
        const Rgba8 lit = GrassUnderSun(frame, 1.0f), shadowed = GrassUnderSun(frame, 0.0f);
        Vec2 textMin, textSize;
        DemoScene::HudTextArea(w, h, textMin, textSize);
        int litPixels = 0, shadowPixels = 0, textPixels = 0;
        std::set<std::uint32_t> colours;
        for (int y = 0; y < h; ++y) {
            for (int px = 0; px < w; ++px) {
                Rgba8 p = image.At(px, y);
                // Packs the three channels into one integer, so the set counts distinct colours
                // without regard to alpha.
                colours.insert(static_cast<std::uint32_t>(p.r) << 16 | p.g << 8 | p.b);
                litPixels += Near(p, lit, 6);
                shadowPixels += Near(p, shadowed, 6);
                // The far edges are excluded, so an area 100 pixels wide covers exactly 100
                // columns when it starts on a whole pixel.
                bool inHud = px >= textMin.x && px < textMin.x + textSize.x && y >= textMin.y &&
                             y < textMin.y + textSize.y;
                textPixels += inHud && Near(p, DemoScene::kHudText, 16);
            }
        }
        const RenderStats& stats = renderer.Stats();
        std::printf(
            "[ render ] %dx%d on %s -> %s: %zu colours; grass lit %d px (%d,%d,%d), in shadow %d px "
            "(%d,%d,%d); HUD text %d px; %d draw calls, %d shapes, %d shadow casters, %d particles, %d "
            "lines\n",
            w, h, window->GpuName().c_str(), path.c_str(), colours.size(), litPixels, lit.r, lit.g, lit.b,
            shadowPixels, shadowed.r, shadowed.g, shadowed.b, textPixels, stats.drawCalls, stats.instances,
            stats.shadowCasters, stats.particles, stats.lines);

        // The limits scale with the picture. At 540 x 960 the area is 518400, so more than 25920
        // sunlit and 1296 shadowed pixels are needed.
        const int area = w * h;
        EXPECT_GT(colours.size(), 500u) << "the picture is blank or flat";
        EXPECT_GT(litPixels, area / 20) << "too little sunlit grass";
        EXPECT_GT(shadowPixels, area / 400) << "no shadows on the grass";
        EXPECT_GT(textPixels, static_cast<int>(textSize.x * textSize.y) / 40) << "no HUD text in its panel";
        EXPECT_EQ(stats.instances, static_cast<int>(frame.meshes.size()));
        EXPECT_LT(stats.drawCalls, 60);
        // Holds both ways: the debug view must draw lines, and the ordinary view must draw none.
        EXPECT_EQ(stats.lines > 0, c.debugView);
    }
}

// The demo scene file as the game opens it: the camera brain's island view, and the HUD drawn
// from its canvas through the UI's draw list, where the UI system hits pointers. The money
// text must show inside the money panel, and the progress bar filled on its left 60 % only.
TEST(RenderSmoke, DemoSceneFileDrawsItsHudWhereTheUiPlacesIt) {
    test::XvfbServer x;
    std::string error;
    if (!x.Start(error)) GTEST_SKIP() << "no X server could start, so nothing was drawn: " << error;

    // The active settings are shared beyond this test. A destructor puts them back even when a
    // failed ASSERT returns early, which a plain call at the end would miss.
    struct KeepSettings {
        Settings saved = Settings::Active();
        ~KeepSettings() { Settings::SetActive(saved); }
    } keep;
    auto settings = Settings::Load(DataPath("settings.json"), error);
    ASSERT_TRUE(settings) << error;
    Settings::SetActive(*settings);
    // The scene file names its component types as text, so they must be registered before it is
    // loaded.
    RegisterAllTypes();
    for (auto [w, h] : {std::pair{540, 960}, std::pair{960, 540}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        WindowOptions options;
        options.width = w;
        options.height = h;
        options.vsync = false;
        auto window = OpenWindow(options, error);
        ASSERT_TRUE(window) << "X display " << x.Display() << " is up but: " << error;
        Renderer renderer;
        ASSERT_TRUE(renderer.Initialise(error)) << error;
        // WindowRect answers in window pixels while the capture is in framebuffer pixels; on a
        // display with another ratio, the counts would look in the wrong places.
        ASSERT_EQ(window->DrawableWidth(), w) << "the checks below take window pixels for framebuffer pixels";

        World world;
        ASSERT_TRUE(SceneLoader::LoadScene(world, DataPath("scenes/demo.json"), error)) << error;
        UiSystem& ui = world.System<UiSystem>();
        // Layout depends on the window size, so it is set before the first frame runs.
        ui.SetWindowSize({static_cast<float>(w), static_cast<float>(h)});
        RenderFrame frame;
        std::vector<InputEvent> events;
        RgbaImage image;
        for (int i = 0; i < 3; ++i) {
            window->PollEvents(events);
            world.RunFrames(20, 1.0 / 60);
            world.System<RenderSystem>().BuildFrame(frame, w, h);
            renderer.Render(frame, w, h);
            if (i == 2) image = Screenshot::Capture(w, h);
            window->SwapBuffers();
        }
        std::string path = (std::filesystem::path(OutputDirectory()) /
                            ("render_smoke_demo_" + std::to_string(w) + "x" + std::to_string(h) + ".png"))
                               .string();
        ASSERT_TRUE(Screenshot::WritePng(image, path, error)) << error;

        // Counts matching pixels inside a rectangle. The bounds are tested before the image is
        // read, so a rectangle reaching past the edge just counts its visible part.
        auto count = [&](const UiRect& r, Rgba8 colour, int tolerance) {
            int n = 0;
            for (int y = static_cast<int>(r.min.y); y < static_cast<int>(r.max.y); ++y)
                for (int px = static_cast<int>(r.min.x); px < static_cast<int>(r.max.x); ++px)
                    n += px >= 0 && y >= 0 && px < w && y < h && Near(image.At(px, y), colour, tolerance);
            return n;
        };
        const UiRect money = ui.WindowRect(*world.Find("HUD/Money"));
        const UiRect bar = ui.WindowRect(*world.Find("HUD/Progress"));
        UiRect filled = bar, empty = bar;
        // Splits the bar at 60 % of its width: one from x = 100 to 300 is cut at 220.
        filled.max.x = empty.min.x = bar.min.x + 0.6f * bar.size().x;
        // Each outer end is pulled in by the bar's height. With a height of 20, the example leaves
        // 120 to 220 as filled and 220 to 280 as empty.
        filled.min.x += bar.size().y;  // clear of the rounded ends
        empty.max.x -= bar.size().y;
        const Rgba8 cream{255, 248, 230, 255}, amber{255, 190, 70, 255};
        int text = count(money, cream, 16), fillIn = count(filled, amber, 8),
            fillOut = count(empty, amber, 8);
        std::printf(
            "[ render ] demo scene %dx%d -> %s: money text %d px in its panel; bar fill %d px in its "
            "filled part, %d beyond; camera at (%.1f, %.1f, %.1f), fov %.0f; %d UI elements\n",
            w, h, path.c_str(), text, fillIn, fillOut, frame.camera.position.x, frame.camera.position.y,
            frame.camera.position.z, frame.camera.fieldOfView, static_cast<int>(frame.ui.size()));
        EXPECT_NEAR(frame.camera.position.y, 15.5f, 1e-3f) << "the island view, through the camera brain";
        EXPECT_GT(text, static_cast<int>(money.size().x * money.size().y) / 40)
            << "no money text in its panel";
        // Half is enough to show the fill is there and leaves room for whatever else covers the
        // bar. Beyond the split, not one amber pixel is allowed.
        EXPECT_GT(fillIn, static_cast<int>(filled.size().x * filled.size().y) / 2)
            << "the bar's fill is missing";
        EXPECT_EQ(fillOut, 0) << "the bar is filled past its amount";
    }
}

#endif
