// The renderer: an engine system that draws every enabled camera's view of the scene's meshes,
// lit by one directional light with a shadow map and ambient light, and the UI on top.
//
// Nothing in the game needs it: it exists only when the window runner or a screenshot creates
// it, so headless runs never make a GL context. Drawing is batched for phone-class GPUs: one
// instanced draw per mesh kind for the shadow map and one per kind for each camera, colours
// travelling with the instances, and one draw for the whole UI.
#pragma once

#include <memory>

#include "platform/render/picture.hpp"
#include "platform/render/window.hpp"
#include "platform/runtime/engine_system.hpp"

namespace platform {
class Engine;
}

namespace platform::render {

struct RenderStats {
    int draw_calls = 0;
    int meshes_drawn = 0;   // after culling, summed over cameras
    int meshes_culled = 0;  // outside a camera's view
    int triangles = 0;
    int ui_quads = 0;
    int particles = 0;
};

class Renderer : public EngineSystem {
public:
    explicit Renderer(Engine& engine);
    ~Renderer() override;

    // Opens the window (or offscreen surface) the renderer draws into and prepares its GPU
    // resources. Throws RenderError. The renderer owns the window from then on.
    Window& open(const WindowSettings& settings);
    bool is_open() const { return window_ != nullptr; }
    Window* window() const { return window_.get(); }

    // On by default: draw in every frame's render phase. Screenshot-only users turn it off
    // and call render() when they want a picture.
    void set_draw_every_frame(bool on) { every_frame_ = on; }
    bool draws_every_frame() const { return every_frame_; }

    // Draws the scene and the UI into the window's back buffer now.
    void render();
    // On by default with a software rasteriser: each frame drawn in the render phase only sends
    // its scene to be drawn and finishes the frame before it, so the window shows frames one
    // behind the game while the rasteriser draws the newer scene beside the game's step. Off
    // (and with a GPU, which does not make the game wait) every frame is finished at once.
    void set_overlap_frames(bool on) { overlap_frames_ = on; }
    // Waits until the GPU has finished everything asked of it (timing, benchmarks).
    void finish() const;
    // The last frame drawn, finished first if it was left to be shown next time (call before
    // the window swaps its buffers).
    Picture read_pixels();
    const RenderStats& stats() const { return stats_; }

    void on_render() override;

private:
    struct Gpu;
    // The frame's scene and its end; overlapped, the end shown is the frame before's.
    void draw_frame(bool overlapped);
    // The framebuffer a frame ends in (0: the window's own), made for the window's size.
    unsigned frame_target();
    Engine& engine_;
    std::unique_ptr<Window> window_;
    std::unique_ptr<Gpu> gpu_;
    bool every_frame_ = true;
    bool overlap_frames_ = false;
    RenderStats stats_;
};

// Renders the engine's current state offscreen (reusing the renderer's window when it has one)
// and writes it as a PNG. False, with the reason logged, when it cannot.
bool save_screenshot(Engine& engine, const std::filesystem::path& file, int width = 1280, int height = 720);

}  // namespace platform::render
