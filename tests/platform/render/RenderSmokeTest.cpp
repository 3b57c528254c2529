#ifdef EMBER_HAS_WINDOW
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <set>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "platform/render/DemoScene.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/gl/Renderer.h"
#include "platform/render/gl/Screenshot.h"
#include "platform/render/gl/Window.h"
#include "platform/scene/World.h"
#include "platform/render/XvfbServer.h"

using namespace ember;

namespace {

// The grass as the mesh shader lights a surface facing straight up, with the sun fully on it or
// blocked by `shadowStrength`.
Rgba8 GrassUnderSun(const RenderFrame& f, float sunVisible) {
    auto lin = [](Rgba8 c) { return Vec3(std::pow(c.r / 255.0f, 2.2f), std::pow(c.g / 255.0f, 2.2f), std::pow(c.b / 255.0f, 2.2f)); };
    Vec3 ambient = lin(f.environment.skyColour) * f.environment.ambientIntensity;
    float facing = std::max(0.0f, -math::Normalized(f.sun.direction).y);
    float sun = 1.0f - f.sun.shadowStrength * (1.0f - sunVisible);
    Vec3 c = lin(DemoScene::kGrass) * (ambient + lin(f.sun.colour) * f.sun.intensity * facing * sun);
    return Rgba8::FromFloat(Vec4(std::pow(c.x, 1 / 2.2f), std::pow(c.y, 1 / 2.2f), std::pow(c.z, 1 / 2.2f), 1));
}

bool Near(Rgba8 a, Rgba8 b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

// Opening the window starts the system's message bus client and loads the GL driver, which keep
// allocations for the life of the process; those are theirs, not leaks of ours.
std::unique_ptr<Window> OpenWindow(const WindowOptions& options, std::string& error) {
#if defined(__SANITIZE_ADDRESS__)
    __lsan_disable();
#endif
    auto window = Window::Create(options, error);
#if defined(__SANITIZE_ADDRESS__)
    __lsan_enable();
#endif
    return window;
}

std::string OutputDirectory() {
    const char* dir = std::getenv("EMBER_SCREENSHOT_DIR");
    return dir ? dir : ::testing::TempDir();
}

}  // namespace

// Opens a real window on a private X display, draws the demo island (scene objects with renderers,
// lighting, smoke and a HUD) with Mesa's GL and reads the picture back: it must show sunlit and
// shadowed grass and the HUD's money text.
TEST(RenderSmoke, DemoSceneShowsLitAndShadowedGroundAndHudText) {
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
        Renderer renderer;
        ASSERT_TRUE(renderer.Initialise(error)) << error;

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
            if (i == 2) image = Screenshot::Capture(w, h);
            window->SwapBuffers();
        }
        std::string path = (std::filesystem::path(OutputDirectory()) / c.file).string();
        ASSERT_TRUE(Screenshot::WritePng(image, path, error)) << error;

        const Rgba8 lit = GrassUnderSun(frame, 1.0f), shadowed = GrassUnderSun(frame, 0.0f);
        Vec2 textMin, textSize;
        DemoScene::HudTextArea(w, h, textMin, textSize);
        int litPixels = 0, shadowPixels = 0, textPixels = 0;
        std::set<std::uint32_t> colours;
        for (int y = 0; y < h; ++y) {
            for (int px = 0; px < w; ++px) {
                Rgba8 p = image.At(px, y);
                colours.insert(static_cast<std::uint32_t>(p.r) << 16 | p.g << 8 | p.b);
                litPixels += Near(p, lit, 6);
                shadowPixels += Near(p, shadowed, 6);
                bool inHud = px >= textMin.x && px < textMin.x + textSize.x && y >= textMin.y && y < textMin.y + textSize.y;
                textPixels += inHud && Near(p, DemoScene::kHudText, 16);
            }
        }
        const RenderStats& stats = renderer.Stats();
        std::printf("[ render ] %dx%d on %s -> %s: %zu colours; grass lit %d px (%d,%d,%d), in shadow %d px "
                    "(%d,%d,%d); HUD text %d px; %d draw calls, %d shapes, %d shadow casters, %d particles, %d lines\n",
                    w, h, window->GpuName().c_str(), path.c_str(), colours.size(), litPixels, lit.r, lit.g, lit.b,
                    shadowPixels, shadowed.r, shadowed.g, shadowed.b, textPixels, stats.drawCalls, stats.instances,
                    stats.shadowCasters, stats.particles, stats.lines);

        const int area = w * h;
        EXPECT_GT(colours.size(), 500u) << "the picture is blank or flat";
        EXPECT_GT(litPixels, area / 20) << "too little sunlit grass";
        EXPECT_GT(shadowPixels, area / 400) << "no shadows on the grass";
        EXPECT_GT(textPixels, static_cast<int>(textSize.x * textSize.y) / 40) << "no HUD text in its panel";
        EXPECT_EQ(stats.instances, static_cast<int>(frame.meshes.size()));
        EXPECT_LT(stats.drawCalls, 60);
        EXPECT_EQ(stats.lines > 0, c.debugView);
    }
}

#endif
