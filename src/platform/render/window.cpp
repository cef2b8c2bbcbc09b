#include "platform/render/window.hpp"

#include <array>
#include <string>

#include <SDL.h>
#include <epoxy/gl.h>

#include "platform/input/keyboard.hpp"
#include "platform/render/sdl_input.hpp"
#include "platform/runtime/engine.hpp"
#include "platform/services/log.hpp"

namespace platform::render {

struct Window::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool offscreen = false;
    bool fullscreen = false;
    bool software = false;
    bool paused = false;  // focus lost or minimised, as last told to the engine
    Uint32 subsystems = SDL_INIT_VIDEO;
    std::array<GLsync, 2> in_flight{};  // the fences of the last frames swapped, oldest at next_fence
    std::size_t next_fence = 0;
    std::unique_ptr<detail::SdlInputFeed> input = std::make_unique<detail::SdlInputFeed>();

    ~Impl() {
        for (GLsync& fence : in_flight)
            if (fence) glDeleteSync(fence);
        input.reset();  // closes the game controllers while SDL still runs
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(subsystems);
    }

    // Marks the end of the frame just swapped and waits, if need be, for the oldest frame still
    // in flight. A vsynced swap throttles on its own and the wait is over at once; but a swap
    // that does nothing (the offscreen driver's surface, vsync off on some drivers) would let the
    // CPU queue frames without end, each holding its commands and buffers, and the process grows
    // by every frame it draws.
    void pace_frames() {
        GLsync& oldest = in_flight[next_fence];
        if (oldest) {
            // Bounded: a GPU that never answers costs a second a frame, not a hang.
            glClientWaitSync(oldest, GL_SYNC_FLUSH_COMMANDS_BIT, 1'000'000'000);
            glDeleteSync(oldest);
        }
        oldest = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
        // Sent now, so the GPU draws this frame while the game steps the next.
        glFlush();
        next_fence = (next_fence + 1) % in_flight.size();
    }

    void set_paused(Engine& engine, bool on) {
        if (paused == on) return;
        paused = on;
        // Keys held while the window loses focus never see their release.
        if (on) input::Keyboard::of(engine).release_all();
        engine.application_pause(on);
        if (!offscreen) input->apply_cursor_state(engine, !on);
    }
};

Window::Window(const WindowSettings& settings) : impl_(std::make_unique<Impl>()) {
    impl_->offscreen = settings.offscreen;
    // The offscreen driver renders through EGL on any machine, display or not. Mesa's EGL is
    // pointed at the software rasteriser when there is no GPU to find.
    if (settings.offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    // Game controllers only where a player sits in front of the window.
    if (!settings.offscreen) impl_->subsystems |= SDL_INIT_GAMECONTROLLER;
    if (SDL_InitSubSystem(impl_->subsystems) != 0) {
        std::string why = SDL_GetError();
        impl_.reset();
        throw RenderError("the video system cannot start: " + why);
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);  // the scene marks where a ground's shadows are drawn
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.resizable && !settings.offscreen) flags |= SDL_WINDOW_RESIZABLE;
    if (settings.fullscreen && !settings.offscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    auto create = [&] {
        return SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, settings.width,
                                settings.height, flags);
    };
    impl_->window = create();
    if (!impl_->window) {
        // A display without stencil still shows the game: its grounds then take shadows everywhere.
        log::debug("no window with a stencil buffer ({}); trying without", SDL_GetError());
        SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
        impl_->window = create();
    }
    if (!impl_->window) {
        std::string why = SDL_GetError();
        impl_.reset();
        throw RenderError("no window could be opened: " + why);
    }
    impl_->fullscreen = settings.fullscreen && !settings.offscreen;
    impl_->context = SDL_GL_CreateContext(impl_->window);
    if (!impl_->context) {
        std::string why = SDL_GetError();
        impl_.reset();
        throw RenderError("no OpenGL 3.3 core context: " + why);
    }
    SDL_GL_MakeCurrent(impl_->window, impl_->context);
    if (!settings.offscreen && SDL_GL_SetSwapInterval(settings.vsync ? 1 : 0) != 0 && settings.vsync)
        log::debug("vsync is not available: {}", SDL_GetError());
    if (epoxy_gl_version() < 33) {
        int version = epoxy_gl_version();
        impl_.reset();
        throw RenderError(fmt::format("OpenGL {}.{} is too old; 3.3 is needed", version / 10, version % 10));
    }
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const std::string renderer = name ? name : "an unnamed renderer";
    impl_->software = renderer.find("llvmpipe") != std::string::npos || renderer.find("softpipe") != std::string::npos;
    log::info("Render: {} ({}), {} {}x{}", renderer,
              reinterpret_cast<const char*>(glGetString(GL_VERSION)), settings.offscreen ? "offscreen" : "window",
              drawable_width(), drawable_height());
}

Window::~Window() = default;

int Window::drawable_width() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(impl_->window, &w, &h);
    return w;
}

int Window::drawable_height() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(impl_->window, &w, &h);
    return h;
}

bool Window::offscreen() const { return impl_->offscreen; }
bool Window::software_rasterised() const { return impl_->software; }
bool Window::fullscreen() const { return impl_->fullscreen; }

void Window::set_fullscreen(bool on) {
    if (impl_->offscreen || on == impl_->fullscreen) return;
    if (SDL_SetWindowFullscreen(impl_->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) impl_->fullscreen = on;
    else log::warning("Fullscreen cannot be switched: {}", SDL_GetError());
}

bool Window::pump_events(Engine& engine) {
    bool open = true;
    detail::PointerSpace space;
    int w = 0, h = 0;
    SDL_GetWindowSize(impl_->window, &w, &h);
    space.window_size = {float(w), float(h)};
    space.drawable_size = {float(drawable_width()), float(drawable_height())};
    if (!impl_->offscreen) impl_->input->apply_cursor_state(engine, !impl_->paused);
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        switch (event.type) {
            case SDL_QUIT: open = false; break;
            case SDL_WINDOWEVENT:
                switch (event.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                    case SDL_WINDOWEVENT_MINIMIZED: impl_->set_paused(engine, true); break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                    case SDL_WINDOWEVENT_RESTORED: impl_->set_paused(engine, false); break;
                    case SDL_WINDOWEVENT_CLOSE: open = false; break;
                    default: break;
                }
                break;
            case SDL_APP_WILLENTERBACKGROUND: impl_->set_paused(engine, true); break;
            case SDL_APP_DIDENTERFOREGROUND: impl_->set_paused(engine, false); break;
            case SDL_KEYDOWN: {
                const auto code = event.key.keysym.scancode;
                const bool alt = (event.key.keysym.mod & KMOD_ALT) != 0;
                if (code == SDL_SCANCODE_F11 || (alt && code == SDL_SCANCODE_RETURN)) {
                    if (!event.key.repeat) set_fullscreen(!impl_->fullscreen);
                    break;
                }
                impl_->input->feed(event, engine, space);
                break;
            }
            default: impl_->input->feed(event, engine, space); break;
        }
    }
    return open;
}

void Window::swap() {
    SDL_GL_SwapWindow(impl_->window);
    impl_->pace_frames();
}

}  // namespace platform::render
