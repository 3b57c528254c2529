/*
 * Opens an SDL window with an OpenGL context and turns SDL's event queue into engine events.
 * Create tries the wanted sample count, reopens without samples where that fails or the drawing is
 * done on the CPU, and hands out a Window once the version check has passed. PollEvents then
 * drains the queue, sending mouse and touch through the PointerTracker and writing the rest
 * itself. The focus and quit flags change nowhere else, so they are as fresh as the last
 * PollEvents.
 */
#include "platform/render/gl/Window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <optional>

#include "platform/input/PointerTracker.h"
#include "platform/input/SdlKeys.h"
#include "platform/log/Log.h"

namespace ember {

// Exists only after SDL's video subsystem was initialised, so its destructor balances that call on
// every path, including the early returns in Create.
struct Window::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    PointerTracker pointers;

    // The context goes before the window it was made for, and the subsystem last.
    ~Impl() {
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

// SDL reads these attributes when it creates the window and its context, so they are set first.
// They persist between calls, which is why 0 samples is written out too: a reopened window would
// otherwise ask for the earlier count.
static SDL_Window* OpenWindow(const WindowOptions& o, int samples) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.resizable) flags |= SDL_WINDOW_RESIZABLE;
    flags |= o.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
    return SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width,
                            o.height, flags);
}

// The current context draws on the CPU (Mesa's llvmpipe, softpipe or swrast).
static bool SoftwareRasteriser() {
    // The query needs a current context; without a renderer string the answer is no.
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    if (!renderer) return false;
    const std::string name(renderer);
    return name.find("llvmpipe") != std::string::npos || name.find("softpipe") != std::string::npos ||
           name.find("swrast") != std::string::npos;
}

// Once `impl` exists, a failing return destroys it and so closes whatever was opened.
std::unique_ptr<Window> Window::Create(const WindowOptions& options, std::string& error) {
    if (options.width <= 0 || options.height <= 0) {
        error = "window size " + std::to_string(options.width) + "x" + std::to_string(options.height) +
                " is not positive";
        return nullptr;
    }
    // Touches arrive as touches and the mouse as the mouse; no synthesised copies of either.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    // Opens (or opens again) the window and its context with `samples` samples a pixel.
    auto open = [&](int samples) {
        if (impl->context) SDL_GL_DeleteContext(impl->context);
        if (impl->window) SDL_DestroyWindow(impl->window);
        // Cleared so that, if no new window opens, the destructor does not delete the old context
        // a second time.
        impl->context = nullptr;
        impl->window = OpenWindow(options, samples);
        if (impl->window) impl->context = SDL_GL_CreateContext(impl->window);
    };
    // With 4 samples asked for, a display without such a format gets a second try with 0. The CPU
    // check has to come after that, since it reads the renderer from a live context; it costs one
    // more reopening.
    open(options.multisamples);
    if (!impl->context && options.multisamples > 0) open(0);
    if (impl->context && options.multisamples > 0 && !options.multisampleInSoftware && SoftwareRasteriser()) {
        Log::Info("render: drawing on the CPU; the window opens without multisampling");
        open(0);
    }
    if (!impl->window) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    if (!impl->context) {
        error = std::string("cannot create an OpenGL 3.3 core context: ") + SDL_GetError();
        return nullptr;
    }
    // The version is ten times the major number plus the minor, so 3.3 reads as 33 and 21 is
    // reported as "2.1".
    if (epoxy_gl_version() < 33) {
        error = "OpenGL 3.3 is needed, the display offers " + std::to_string(epoxy_gl_version() / 10) + "." +
                std::to_string(epoxy_gl_version() % 10);
        return nullptr;
    }
    // The swap interval belongs to the current context, so it is set after the last reopening.
    SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
    int w = 0, h = 0;
    // Gives the tracker its size before the first event; later changes reach it through the resize
    // case below.
    SDL_GetWindowSize(impl->window, &w, &h);
    impl->pointers.SetWindowSize(w, h);
    // The constructor is private, so std::make_unique cannot call it.
    return std::unique_ptr<Window>(new Window(std::move(impl)));
}

Window::Window(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defined here because destroying the unique_ptr needs the complete Impl.
Window::~Window() = default;

// Appends to `out` without clearing it. One SDL event may add nothing, one event or, through the
// tracker, several.
void Window::PollEvents(std::vector<InputEvent>& out) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT: {
                // Stays set from here on, so a caller can ask later without having seen the event.
                quitRequested_ = true;
                InputEvent q;
                q.type = InputEventType::Quit;
                out.push_back(q);
                break;
            }
            case SDL_WINDOWEVENT: {
                InputEvent w;
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    // A repeated focus message is dropped, so lost and gained alternate for the
                    // reader.
                    if (!focused_) break;
                    focused_ = false;
                    // Runs before the push below, so whatever the tracker adds stands ahead of
                    // FocusLost.
                    impl_->pointers.ReleaseAll(out);
                    w.type = InputEventType::FocusLost;
                } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
                    if (focused_) break;
                    focused_ = true;
                    w.type = InputEventType::FocusGained;
                } else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    // SDL sends this for changes by the user and by the program alike. The size is
                    // in window pixels; the framebuffer's may differ and comes from DrawableWidth
                    // and DrawableHeight.
                    w.type = InputEventType::Resize;
                    w.width = e.window.data1;
                    w.height = e.window.data2;
                    impl_->pointers.SetWindowSize(w.width, w.height);
                } else {
                    break;
                }
                out.push_back(w);
                break;
            }
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                // Uses the key's meaning in the current layout, not its place on the keyboard;
                // keys without an engine counterpart are dropped.
                std::optional<Key> key = SdlKeys::KeyOf(e.key.keysym.sym);
                if (!key) break;
                InputEvent k;
                k.type = e.type == SDL_KEYDOWN ? InputEventType::KeyDown : InputEventType::KeyUp;
                k.key = *key;
                // A held key arrives as further KeyDown events with this flag set.
                k.repeat = e.key.repeat != 0;
                out.push_back(k);
                break;
            }
            case SDL_MOUSEBUTTONDOWN:
                // Mouse events made from touches are skipped, as the finger cases below already
                // report them; of the buttons just the left one counts.
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
                impl_->pointers.MouseDown({static_cast<float>(e.button.x), static_cast<float>(e.button.y)},
                                          out);
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
                impl_->pointers.MouseUp({static_cast<float>(e.button.x), static_cast<float>(e.button.y)},
                                        out);
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                impl_->pointers.MouseMove({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)},
                                          out);
                break;
            case SDL_FINGERDOWN:
                // SDL gives finger positions as fractions of the window, 0 to 1, whereas the mouse
                // cases pass window pixels.
                impl_->pointers.TouchDown(e.tfinger.fingerId, {e.tfinger.x, e.tfinger.y}, out);
                break;
            case SDL_FINGERMOTION:
                impl_->pointers.TouchMove(e.tfinger.fingerId, {e.tfinger.x, e.tfinger.y}, out);
                break;
            case SDL_FINGERUP:
                impl_->pointers.TouchUp(e.tfinger.fingerId, {e.tfinger.x, e.tfinger.y}, out);
                break;
            default:
                break;
        }
    }
}

void Window::SwapBuffers() {
    SDL_GL_SwapWindow(impl_->window);
}

int Window::Width() const {
    int w = 0;
    SDL_GetWindowSize(impl_->window, &w, nullptr);
    return w;
}

int Window::Height() const {
    int h = 0;
    SDL_GetWindowSize(impl_->window, nullptr, &h);
    return h;
}

// At a display scale of 2, a window 540 wide has 1080 framebuffer pixels here.
int Window::DrawableWidth() const {
    int w = 0;
    SDL_GL_GetDrawableSize(impl_->window, &w, nullptr);
    return w;
}

int Window::DrawableHeight() const {
    int h = 0;
    SDL_GL_GetDrawableSize(impl_->window, nullptr, &h);
    return h;
}

void Window::SetTitle(const std::string& title) {
    SDL_SetWindowTitle(impl_->window, title.c_str());
}

// Needs the context to be current; a missing string reads as "unknown".
std::string Window::GpuName() const {
    const GLubyte* name = glGetString(GL_RENDERER);
    return name ? reinterpret_cast<const char*>(name) : "unknown";
}

}  // namespace ember
