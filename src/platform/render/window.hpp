// The game's window: an SDL window with an OpenGL 3.3 core context (vsync, resizable, high-DPI
// aware, fullscreen on F11 or Alt+Enter). Offscreen, the same context runs on SDL's offscreen
// driver (EGL, software rasteriser) so screenshots work on machines without a display.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>

namespace platform {
class Engine;
}

namespace platform::render {

// No window or GL context could be made; the message says why.
class RenderError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct WindowSettings {
    std::string title = "Axestorm";
    int width = 1280;
    int height = 720;
    bool offscreen = false;  // no visible window: SDL's offscreen driver (EGL)
    bool vsync = true;
    bool fullscreen = false;
    bool resizable = true;
};

class Window {
public:
    // Throws RenderError.
    explicit Window(const WindowSettings& settings);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Size of the GL drawable in pixels (larger than the window's size on high-DPI screens).
    int drawable_width() const;
    int drawable_height() const;
    bool offscreen() const;
    // Drawn on the CPU by a software rasteriser (Mesa's, with no GPU to use), where reading back
    // anything drawn makes the game wait for the drawing.
    bool software_rasterised() const;
    bool fullscreen() const;
    void set_fullscreen(bool on);

    // Handles the events waiting in the queue: keys and other input go to the engine's input
    // systems, focus loss and minimising pause the application and regaining resumes it.
    // Returns false once the player has asked to close the window.
    bool pump_events(Engine& engine);
    void swap();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform::render
