#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/input/InputEvent.h"

namespace ember {

struct WindowOptions {
    std::string title = "Emberwood";
    int width = 540;  // window pixels; portrait by default
    int height = 960;
    bool resizable = true;
    bool hidden = false;
    bool vsync = true;
    int multisamples = 4;  // falls back to none where the display offers no multisampled visual
    // A software rasteriser (Mesa's llvmpipe under Xvfb) spends most of a frame on the extra
    // samples, so there the window opens without them unless they are asked for anyway (a
    // screenshot, where the picture matters and the time does not).
    bool multisampleInSoftware = false;
};

// The desktop window with its OpenGL 3.3 core context. Input arrives as engine InputEvents;
// nothing of the windowing library shows through this header.
class Window {
  public:
    // Opens the window and makes its context current. On failure returns null and says why in
    // `error` (no display, no OpenGL 3.3, ...).
    static std::unique_ptr<Window> Create(const WindowOptions& options, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Appends the events that arrived since the last call.
    void PollEvents(std::vector<InputEvent>& out);
    void SwapBuffers();

    int Width() const;  // window pixels, as pointer events use
    int Height() const;
    int DrawableWidth() const;  // framebuffer pixels (larger on high-density displays)
    int DrawableHeight() const;
    bool Focused() const { return focused_; }
    bool QuitRequested() const { return quitRequested_; }
    void SetTitle(const std::string& title);
    // The renderer string of the OpenGL context, for logs ("llvmpipe", ...).
    std::string GpuName() const;

  private:
    struct Impl;
    explicit Window(std::unique_ptr<Impl> impl);

    std::unique_ptr<Impl> impl_;
    bool focused_ = true;
    bool quitRequested_ = false;
};

}  // namespace ember
