/*
 * Opens the window, starts the renderer and runs the frame loop until the player, the game, the
 * caller's done() or a finished screenshot ends it. Each turn polls events, hands them to feed_,
 * steps the world and swaps buffers, while drawing happens in a hook installed on the world. The
 * hook and the loop share local variables, so the hook is taken off again before Run returns. With
 * frame statistics on, the loop also gathers timings and prints them at the end.
 */
#include "app/WindowFrontEnd.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "app/ProgressNotice.h"
#include "platform/log/Log.h"
#include "platform/render/RenderFrame.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/gl/Renderer.h"
#include "platform/render/gl/Screenshot.h"
#include "platform/render/gl/Window.h"
#include "platform/scene/World.h"

namespace ember {

// Returns 1 when the window or renderer cannot start, or when a screenshot run ends before its
// frame comes up. done() is asked before each frame, so a run can end without drawing one.
int WindowFrontEnd::Run(const std::function<bool()>& done) {
    std::string error;
    WindowOptions windowOptions;
    windowOptions.multisampleInSoftware = !options_.screenshot.empty();
    // Both sizes must be given; one alone is ignored and the window's default stays.
    if (options_.windowWidth > 0 && options_.windowHeight > 0) {
        windowOptions.width = options_.windowWidth;
        windowOptions.height = options_.windowHeight;
    }
    auto window = Window::Create(windowOptions, error);
    if (!window) {
        std::fprintf(
            stderr,
            "emberwood: cannot open the game window: %s\n"
            "  without a display, run under Xvfb:  xvfb-run -s '-screen 0 1080x1920x24' ./build/emberwood\n"
            "  or headless:                        ./build/emberwood --headless --seconds 60 --summary\n",
            error.c_str());
        return 1;
    }
    // Declared after the window, so it is destroyed before it.
    Renderer renderer;
    if (!renderer.Initialise(error)) {
        std::fprintf(stderr, "emberwood: the renderer could not start: %s\n", error.c_str());
        return 1;
    }

    RenderSystem& render = world_.System<RenderSystem>();
    // 0 stands for no contributor added, which the clean-up after the loop relies on.
    int noticeId = 0;
    if (!notice_.empty())
        noticeId = render.AddContributor([this](RenderFrame& frame, int width, int height) {
            ProgressNotice::Draw(frame, notice_, width, height);
        });
    bool wantShot = !options_.screenshot.empty();
    // In a screenshot run the frames option picks the frame to capture, 30 if it is not set.
    int shotFrame = options_.frames.value_or(30);
    bool shotWritten = false;
    RenderFrame frame;  // refilled every frame, keeping its memory
    // Captures locals by reference, so it must not outlive this call.
    world_.renderHook = [&] {
        // The frame is built for the framebuffer: on a high-density display the UI, laid out for
        // the window's pixels, is drawn with more of them.
        render.BuildFrame(frame, window->DrawableWidth(), window->DrawableHeight());
        renderer.Render(frame, window->DrawableWidth(), window->DrawableHeight());
        // Using >= still takes the picture if the count has already gone past the chosen frame.
        if (wantShot && !shotWritten && world_.clock().frameCount >= shotFrame) {
            std::string err;
            if (Screenshot::WritePng(Screenshot::Capture(window->DrawableWidth(), window->DrawableHeight()),
                                     options_.screenshot, err)) {
                Log::Info("screenshot written to " + options_.screenshot);
            } else {
                Log::Error(err);
            }
            // Set after a failed write as well, so the capture is tried once and the loop can end.
            shotWritten = true;
        }
    };

    // --frame-stats: frames drawn, draw calls, and the moments the first frame was shown and
    // the game scene (the one after the splash) became active.
    using Clock = std::chrono::steady_clock;
    const auto msSinceLaunch = [this](Clock::time_point t) {
        return std::chrono::duration<double, std::milli>(t - options_.launched).count();
    };
    long long drawn = 0, drawCalls = 0, triangles = 0;
    int maxDrawCalls = 0;
    double firstDrawnMs = -1, gameSceneMs = -1;
    int gameSceneFrame = -1;
    Clock::time_point measuredFrom{};

    FrameInput input;
    auto last = std::chrono::steady_clock::now();
    bool quit = false;
    while (!quit && !done() && !(wantShot && shotWritten)) {
        input.events.clear();
        window->PollEvents(input.events);
        for (const InputEvent& e : input.events) {
            if (e.type == InputEventType::Quit) quit = true;
            // Skipping repeats keeps a held Tab from switching the debug view back and forth.
            if (e.type != InputEventType::KeyDown || e.repeat) continue;
            // A scene can keep Escape for itself by setting sceneHandlesEscape; a Quit event still
            // ends the run.
            if (e.key == Key::Escape && !world_.sceneHandlesEscape) quit = true;
            if (e.key == Key::Tab) render.debugView = !render.debugView;
        }
        auto now = std::chrono::steady_clock::now();
        // The screenshot run steps on the fixed frame time, so the picture does not depend on
        // how fast the machine draws.
        input.delta = wantShot ? 1.0 / 60.0 : std::chrono::duration<double>(now - last).count();
        last = now;
        input.windowWidth = window->Width();
        input.windowHeight = window->Height();
        // Input is handed over before the step, so the world advances with this frame's events
        // already delivered.
        feed_(input);
        world_.Step(input.delta);
        window->SwapBuffers();
        if (options_.frameStats) {
            const Clock::time_point now = Clock::now();
            // -1 marks a moment that has not happened yet. The first frame only starts the clock,
            // so ten more frames give drawn = 10 over the time since it.
            if (firstDrawnMs < 0) {
                firstDrawnMs = msSinceLaunch(now);
                measuredFrom = now;  // the rate counts the frames after the first
            } else {
                ++drawn;
                drawCalls += renderer.Stats().drawCalls;
                triangles += renderer.Stats().triangles;
                maxDrawCalls = std::max(maxDrawCalls, renderer.Stats().drawCalls);
            }
            // Happens once, on the first frame that ends with a scene index of 1 or more. That
            // frame is dropped from the counts too, since they are cleared after it was added. If
            // no such scene comes up, the report shows -1.
            if (gameSceneMs < 0 && world_.activeSceneIndex() >= 1) {
                gameSceneMs = msSinceLaunch(now);
                gameSceneFrame = world_.clock().frameCount;
                // The rate is the game scene's: the splash before it draws next to nothing.
                measuredFrom = now;
                drawn = drawCalls = triangles = 0;
                maxDrawCalls = 0;
            }
        }
        // Checked after the step, so the frame in which the game asks to quit is still shown.
        if (world_.quitRequested) quit = true;
    }
    // The hook refers to the window, renderer and frame of this call, and the world lives on after
    // they are gone.
    world_.renderHook = nullptr;
    if (noticeId) render.RemoveContributor(noticeId);
    if (options_.frameStats) {
        // Measured from the first frame, or from the game scene once it is active. The divisions
        // below fall back to 0 when no time passed or no frame was counted.
        const double seconds = std::chrono::duration<double>(Clock::now() - measuredFrom).count();
        std::printf(
            "frame stats: %lld frames in %.2f s = %.1f fps; draw calls %.1f a frame (at most %d), %.0f "
            "triangles; "
            "%dx%d; first frame drawn %.0f ms after launch; game scene active %.0f ms after launch "
            "(frame %d)\n",
            drawn, seconds, seconds > 0 ? static_cast<double>(drawn) / seconds : 0.0,
            drawn > 0 ? static_cast<double>(drawCalls) / static_cast<double>(drawn) : 0.0, maxDrawCalls,
            drawn > 0 ? static_cast<double>(triangles) / static_cast<double>(drawn) : 0.0,
            window->DrawableWidth(), window->DrawableHeight(), firstDrawnMs, gameSceneMs, gameSceneFrame);
        std::fflush(stdout);
    }
    // The failing exit code lets a script notice that no picture was taken, for example when the
    // window was closed at frame 10 of 30.
    if (wantShot && !shotWritten) {
        Log::Error("the run ended before frame " + std::to_string(shotFrame) + "; no screenshot was written");
        return 1;
    }
    return 0;
}

}  // namespace ember
