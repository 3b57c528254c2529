// The CPU side of a frame: 2,000 shapes, 20 particle effects and 100 UI elements submitted and
// sorted into draw batches. Budget: under 2 ms per frame and under 60 draw calls.
// BM_FrameBatching: a prepared frame description sorted into batches.
// BM_SceneFrame: the same from scene objects (2,000 MeshRenderers, 20 ParticleEffects, UI from a
// contributor): particles simulated, the frame built by the RenderSystem, then batched.
// BM_RenderFrameGL: with a display (DISPLAY set, e.g. under xvfb-run), drawn through OpenGL.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/FrameBatcher.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/RenderSystem.h"
#include "platform/scene/World.h"
#ifdef EMBER_HAS_WINDOW
#include "platform/render/gl/Renderer.h"
#include "platform/render/gl/Window.h"
#endif

using namespace ember;

namespace {

// FillUi splits kUiElements into 40 panels, 40 numbers and the remainder (20) in the world. That
// remainder picks shapes with a stride of 97, so kUiElements may not exceed 101 while there are
// 2,000 shapes: index 20 * 97 = 1940 still fits, 21 * 97 = 2037 would not.
constexpr int kShapes = 2000, kEffects = 20, kParticlesPerEffect = 40, kUiElements = 100;
constexpr int kWidth = 540, kHeight = 960;

// What the scene holds: placed shapes, emitters and UI, which a frame copies into the RenderFrame.
struct Scene {
    std::vector<RenderFrame::MeshInstance> shapes;
    std::vector<Vec3> emitters;

    // Lays the shapes out in rows of 50, one unit apart: shape 1234 has column 34 and row 24, so
    // it stands at x = 9, z = 19.
    Scene() {
        for (int i = 0; i < kShapes; ++i) {
            float x = static_cast<float>(i % 50) - 25.0f, z = static_cast<float>(i / 50) - 5.0f;
            // The turn is applied before the shift, so each shape spins about its own centre and
            // column 3 of the matrix stays its plain position. FillUi and BM_SceneFrame both read
            // the position from there.
            Mat4 m = glm::translate(Mat4(1.0f), Vec3(x, 0.5f, z)) *
                     glm::mat4_cast(math::FromEuler({0, 7.0f * static_cast<float>(i), 0}));
            auto mesh = static_cast<PrimitiveMesh>(i % kPrimitiveMeshCount);
            // The casts to eight bits wrap round, which spreads the colours: shape 40 gets red 280
            // - 256 = 24. Every 25th shape has alpha 160, which makes 80 of the 2,000.
            Rgba8 colour{static_cast<std::uint8_t>(i * 7), static_cast<std::uint8_t>(i * 13), 90,
                         static_cast<std::uint8_t>(i % 25 == 0 ? 160 : 255)};
            shapes.push_back({.mesh = mesh,
                              .model = m,
                              .colour = colour,
                              .detailColour = colour,
                              .castShadows = mesh != PrimitiveMesh::Plane});
        }
        for (int e = 0; e < kEffects; ++e)
            emitters.push_back({static_cast<float>(e) * 2.0f - 20.0f, 1.0f, 10.0f});
    }

    static RenderFrame::Camera Camera() {
        RenderFrame::Camera c;
        c.position = {0, 14, -16};
        // The direction is target minus position, here (0, -14, 26), so the camera looks down and
        // forward at the point (0, 0, 10).
        c.rotation = math::LookRotation(Vec3(0, 0, 10) - c.position);
        return c;
    }

    // Callers reuse one frame for the whole run, so the lists are cleared before anything is
    // appended; otherwise each call would add another 2,000 shapes to those of the frame before.
    void Fill(RenderFrame& f, int frameIndex) const {
        f.ClearLists();
        f.camera = Camera();
        f.meshes.insert(f.meshes.end(), shapes.begin(), shapes.end());
        float t = static_cast<float>(frameIndex) * 0.016f;
        for (const Vec3& e : emitters) {
            for (int p = 0; p < kParticlesPerEffect; ++p) {
                // Particles are computed from the time rather than simulated, so the count is 800
                // in every frame. The offset p / 40 spreads their ages evenly and fmod wraps them
                // into 0 to 1: at t = 0.5, particle 30 has 0.5 + 0.75 = 1.25, so life 0.25, which
                // puts it 0.75 above the emitter with size 0.3 and alpha 150.
                float life = std::fmod(t + static_cast<float>(p) / kParticlesPerEffect, 1.0f);
                f.particles.push_back({e + Vec3(0.3f * std::sin(static_cast<float>(p)), life * 3.0f, 0),
                                       0.2f + life * 0.4f,
                                       Rgba8{230, 230, 230, static_cast<std::uint8_t>(200 * (1 - life))}});
            }
        }
        // Kept apart from the shapes and particles because BM_SceneFrame adds the same UI through
        // a contributor, while its shapes and particles come from scene objects.
        FillUi(f, frameIndex);
    }

    // 100 UI elements: HUD panels, bars and counters, plus labels and bars in the world.
    void FillUi(RenderFrame& f, int frameIndex) const {
        float t = static_cast<float>(frameIndex) * 0.016f;
        for (int i = 0; i < 40; ++i) {
            RenderFrame::UiRect r;
            // Five columns by eight rows: panel 7 is in column 2, row 1, at (200, 110).
            r.position = {static_cast<float>(i % 5) * 100.0f, static_cast<float>(i / 5) * 110.0f};
            r.size = {90, 40};
            r.cornerRadius = 12;
            r.fill = i % 3 == 0 ? RenderFrame::Fill::Radial : RenderFrame::Fill::Horizontal;
            r.fillAmount = std::fmod(t + static_cast<float>(i) * 0.1f, 1.0f);
            f.AddRect(r);
        }
        for (int i = 0; i < 40; ++i) {
            RenderFrame::UiText text;
            // The number depends on the frame index, so the strings differ from one frame to the
            // next and text layout can't be reused unchanged.
            text.text = std::to_string(1000 + frameIndex + i * 37);
            // The offsets 45 and 20 are half of the panel's 90 by 40, and the grid steps match
            // those of the panels above.
            text.position = {static_cast<float>(i % 5) * 100.0f + 45,
                             static_cast<float>(i / 5) * 110.0f + 20};
            text.pivot = {0.5f, 0.5f};
            text.size = 28;
            text.align = RenderFrame::Align::Center;
            f.AddText(text);
        }
        for (int i = 0; i < kUiElements - 80; ++i) {
            // The stride of 97 scatters the elements over the field instead of crowding them on
            // the first row; the last one, i = 19, sits on shape 1843.
            Vec3 at = shapes[static_cast<std::size_t>(i * 97)].model[3];
            if (i % 2 == 0) {
                RenderFrame::WorldQuad bar;
                bar.position = at + Vec3(0, 1.2f, 0);
                bar.size = {1.0f, 0.15f};
                bar.fill = RenderFrame::Fill::Horizontal;
                bar.fillAmount = 0.5f;
                f.AddWorldQuad(bar);
            } else {
                RenderFrame::WorldText label;
                label.text = "$";
                label.text += std::to_string(5 * i);
                label.position = at + Vec3(0, 1.5f, 0);
                label.size = 0.4f;
                f.AddWorldText(label);
            }
        }
    }
};

// The counters describe whatever the batches hold when this is called, which is the last frame
// drawn and not an average over the run. Call it after the timing loop.
void Report(benchmark::State& state, const FrameBatches& b) {
    state.counters["draw_calls"] = b.DrawCalls();
    state.counters["batches"] = static_cast<double>(b.meshBatches.size());
    state.counters["instances"] = static_cast<double>(b.instances.size());
    state.counters["particles"] = static_cast<double>(b.particles.size());
    state.counters["ui_vertices"] = static_cast<double>(b.worldUi.size() + b.screenUi.size());
}

}  // namespace

// Filling the frame from the scene and sorting it into batches, no GPU involved.
static void BM_FrameBatching(benchmark::State& state) {
    Scene scene;
    GlyphAtlas atlas(GlyphAtlas::DefaultFontPath());
    // The atlas, batcher, frame and batches are made once, before the loop, so loading the font is
    // not timed and the lists can keep their storage between frames.
    FrameBatcher batcher(atlas);
    RenderFrame frame;
    FrameBatches batches;
    int frameIndex = 0;
    for (auto _ : state) {
        scene.Fill(frame, frameIndex++);
        batcher.Build(frame, CameraMatrices(frame.camera, kWidth, kHeight), batches);
        benchmark::DoNotOptimize(batches.instances.data());
    }
    Report(state, batches);
}
BENCHMARK(BM_FrameBatching)->Unit(benchmark::kMillisecond);

// Scene serves here only as the source of placements and UI: its shapes and emitters are turned
// into objects before the timing starts.
static void BM_SceneFrame(benchmark::State& state) {
    Scene scene;
    World world;
    for (const auto& shape : scene.shapes) {
        GameObject* o = world.CreateObject("shape");
        o->transform().localPosition = Vec3(shape.model[3]);
        // The upper 3x3 part holds a rotation without any scale, which is what quat_cast needs to
        // give back the right turn.
        o->transform().localRotation = glm::quat_cast(glm::mat3(shape.model));
        auto* r = o->AddComponent<MeshRenderer>();
        r->mesh = shape.mesh;
        r->materials = {Material{"", shape.colour}};
        r->castShadows = shape.castShadows;
    }
    for (const Vec3& at : scene.emitters) {
        GameObject* o = world.CreateObject("effect");
        // The object stays inactive while the effect is configured and is switched on last, so the
        // effect doesn't become active with half its settings.
        o->SetActive(false);
        o->transform().localPosition = at;
        auto* e = o->AddComponent<ParticleEffect>();
        e->loop = true;
        e->burst = 0;
        // At 40 particles a second, each living one second, about 40 are alive at a time, the same
        // load per effect as in Fill. The 60 warm-up frames below cover exactly that one second.
        e->rate = kParticlesPerEffect;
        e->lifetime = 1.0f;
        o->SetActive(true);
    }
    RenderSystem& system = world.System<RenderSystem>();
    system.camera = Scene::Camera();
    int frameIndex = 0;
    // The lambda captures scene and frameIndex by reference, so both must outlive its calls, and
    // the increment in the loop reaches the UI without registering it again.
    system.AddContributor([&](RenderFrame& f, int, int) { scene.FillUi(f, frameIndex); });
    world.RunFrames(60, 1.0 / 60);  // the effects reach their steady count

    GlyphAtlas atlas(GlyphAtlas::DefaultFontPath());
    FrameBatcher batcher(atlas);
    RenderFrame frame;
    FrameBatches batches;
    for (auto _ : state) {
        ++frameIndex;
        // Particles are advanced before the frame is built so that the frame shows their new
        // state. The world is not stepped inside the loop, so the time covers animation, frame
        // building and batching alone.
        system.Animate(1.0f / 60.0f);
        system.BuildFrame(frame, kWidth, kHeight);
        batcher.Build(frame, CameraMatrices(frame.camera, kWidth, kHeight), batches);
        benchmark::DoNotOptimize(batches.instances.data());
    }
    Report(state, batches);
}
BENCHMARK(BM_SceneFrame)->Unit(benchmark::kMillisecond);

#ifdef EMBER_HAS_WINDOW

// The same frame drawn with OpenGL on the display in DISPLAY (Mesa's software GL under Xvfb):
// CPU time is the submission, glFinish makes the wall time include the GPU's work.
static void BM_RenderFrameGL(benchmark::State& state) {
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no display: run under xvfb-run to draw through OpenGL");
        // SkipWithError only marks the run as failed and does not leave the function, hence the
        // explicit return.
        return;
    }
    std::string error;
    WindowOptions options;
    options.width = kWidth;
    options.height = kHeight;
    // With vsync on, SwapBuffers could wait for the display's refresh, and that wait would count
    // as frame time.
    options.vsync = false;
    auto window = Window::Create(options, error);
    Renderer renderer;
    // The window is tested first, so the renderer is initialised only when there is a window to
    // draw in. Being declared earlier, the window is also destroyed after the renderer; keep that
    // order.
    if (!window || !renderer.Initialise(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    Scene scene;
    RenderFrame frame;
    int frameIndex = 0;
    for (auto _ : state) {
        scene.Fill(frame, frameIndex++);
        renderer.Render(frame, window->DrawableWidth(), window->DrawableHeight());
        window->SwapBuffers();
    }
    Report(state, renderer.LastBatches());
    // Shown beside draw_calls, which is derived from the batches, so the renderer's own count can
    // be compared with the planned one.
    state.counters["gl_draw_calls"] = renderer.Stats().drawCalls;
}
// UseRealTime makes the benchmark library judge the run by wall time, since CPU time alone would
// leave out time spent waiting for drawing to finish.
BENCHMARK(BM_RenderFrameGL)->Unit(benchmark::kMillisecond)->UseRealTime();

#endif
