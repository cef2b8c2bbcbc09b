#include "platform/render/renderer.hpp"

#include <algorithm>
#include <cmath>

#include <epoxy/gl.h>

#include "platform/render/edge_smoothing_pass.hpp"
#include "platform/render/multisample_target.hpp"
#include "platform/render/particle_pass.hpp"
#include "platform/render/render_quality.hpp"
#include "platform/render/scene_pass.hpp"
#include "platform/render/scene_rows.hpp"
#include "platform/render/ui_pass.hpp"
#include "platform/runtime/engine.hpp"
#include "platform/services/log.hpp"
#include "platform/ui/screen.hpp"

namespace platform::render {

// Offscreen, frames are drawn into a framebuffer of our own rather than the EGL surface: the
// software rasteriser then never copies the surface out on a flush, which made every frame
// several milliseconds slower.
struct Renderer::Gpu {
    detail::ScenePass scene;
    detail::ParticlePass particles;
    detail::UiPass ui;
    detail::EdgeSmoothingPass edge_smoothing;
    // The scene's own targets, one for each of two frames: while the rasteriser still draws one
    // frame's scene, the frame before is smoothed from the other.
    detail::MultisampleTarget scene_targets[detail::EdgeSmoothingPass::slots];
    // What is left to draw of a frame once its scene is drawn: its edge smoothing and its UI.
    struct FrameEnd {
        int slot = 0;  // of the scene target and the edge marks
        int width = 0, height = 0;
        detail::SceneRows rows;  // of the screen, not under the UI
        detail::UiPass::Layout ui;
    };
    FrameEnd ends[detail::EdgeSmoothingPass::slots];
    const FrameEnd* pending = nullptr;  // a frame drawn but not yet finished, shown next time
    GLuint framebuffer = 0, color = 0, depth = 0;
    int width = 0, height = 0;

    // Draws the end of a frame whose scene is drawn into `target`.
    void finish(const FrameEnd& frame, GLuint target, RenderStats& stats) {
        const detail::MultisampleTarget& own = scene_targets[frame.slot];
        edge_smoothing.smooth(frame.slot, own.framebuffer(), own.color_texture(), target, frame.width, frame.height,
                              frame.rows);
        ui.draw(frame.ui, stats);
    }

    ~Gpu() {
        glDeleteFramebuffers(1, &framebuffer);
        glDeleteRenderbuffers(1, &color);
        glDeleteRenderbuffers(1, &depth);
    }

    void make_target(int w, int h) {
        if (framebuffer && w == width && h == height) return;
        if (!framebuffer) {
            glGenFramebuffers(1, &framebuffer);
            glGenRenderbuffers(1, &color);
            glGenRenderbuffers(1, &depth);
        }
        width = w;
        height = h;
        glBindRenderbuffer(GL_RENDERBUFFER, color);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
        glBindRenderbuffer(GL_RENDERBUFFER, depth);
        // With stencil: the scene pass marks where a ground's shadows are drawn.
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            throw RenderError("the offscreen framebuffer is not complete");
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
};

Renderer::Renderer(Engine& engine) : engine_(engine) {}

Renderer::~Renderer() {
    // GPU resources go while their context is still alive, then the window and context.
    gpu_.reset();
    window_.reset();
}

Window& Renderer::open(const WindowSettings& settings) {
    gpu_.reset();
    window_.reset();
    auto window = std::make_unique<Window>(settings);
    gpu_ = std::make_unique<Gpu>();
    overlap_frames_ = window->software_rasterised();
    if (window->offscreen()) gpu_->make_target(window->drawable_width(), window->drawable_height());
    window_ = std::move(window);
    ui::Screen::set_size({float(window_->drawable_width()), float(window_->drawable_height())});
    return *window_;
}

void Renderer::on_render() {
    if (every_frame_) draw_frame(overlap_frames_);
}

void Renderer::render() { draw_frame(false); }

void Renderer::draw_frame(bool overlapped) {
    if (!gpu_) return;
    stats_ = {};
    const int width = window_->drawable_width(), height = window_->drawable_height();
    if (width <= 0 || height <= 0) return;  // minimised
    // The UI lays out for the size it is drawn at.
    ui::Screen::set_size({float(width), float(height)});
    const GLuint target = frame_target();
    // Anti-aliased, the scene is drawn multisampled or smoothed by a pass over it, and at a lower
    // resolution it is drawn small; each is resolved into the frame before the UI goes on top at
    // the screen's own size.
    const QualityProfile quality = quality_profile(render_quality());
    const int samples = quality.msaa_samples > 1 ? quality.msaa_samples : 0;
    const float scale = scene_scale_for(quality, width, height);
    const int scene_width = std::max(1, int(std::lround(float(width) * scale)));
    const int scene_height = std::max(1, int(std::lround(float(height) * scale)));
    const bool full_size = scene_width == width && scene_height == height;
    const bool smooth = quality.smooth_edges && samples == 0 && full_size;
    const bool own_target = smooth || samples > 0 || !full_size;
    const int slot = gpu_->pending ? 1 - gpu_->pending->slot : 0;  // keeping the frame left to finish
    Gpu::FrameEnd& frame = gpu_->ends[slot];
    frame.slot = slot;
    frame.width = width;
    frame.height = height;
    detail::MultisampleTarget& own = gpu_->scene_targets[frame.slot];
    const GLuint scene_target = own_target ? own.prepare(scene_width, scene_height, samples) : target;
    // The UI is laid out first: the scene beneath an opaque bar of it is not drawn.
    gpu_->ui.prepare(engine_, width, height, stats_, frame.ui);
    const auto scene_rows =
        detail::SceneRows::open(scene_height, height, frame.ui.covered.bottom, frame.ui.covered.top);
    gpu_->scene.draw(engine_, scene_target, scene_width, scene_height, {float(width), float(height)}, scene_rows,
                     stats_);
    // Particles test against the scene's depth, which only the scene's own target holds.
    gpu_->particles.draw(engine_, gpu_->scene.last_camera(), scene_target, scene_width, scene_height, scene_rows,
                         stats_);
    frame.rows = scene_rows.scaled_to(height, scene_height);
    if (!smooth) {
        gpu_->pending = nullptr;
        if (own_target) {
            frame.rows.scissor(width);  // a blit keeps to it too
            own.resolve_into(target, width, height);
            detail::scissor_off();
        }
        gpu_->ui.draw(frame.ui, stats_);
        return;
    }
    // The smoothing has to wait for the scene it reads, and in software, setting it up makes the
    // game wait too. Overlapped, this frame's scene is only sent to be drawn, and the frame
    // before it is finished and shown in its place: the rasteriser draws this scene while the
    // game steps the next frame. With no frame before it of the same size to show, this one is
    // finished at once, and shown once more next time.
    gpu_->edge_smoothing.find_edges(frame.slot, own.color_texture(), width, height);
    const bool show_pending = overlapped && gpu_->pending && gpu_->pending->width == width &&
                              gpu_->pending->height == height;
    gpu_->finish(show_pending ? *gpu_->pending : frame, target, stats_);
    gpu_->pending = overlapped ? &frame : nullptr;
}

unsigned Renderer::frame_target() {
    if (!window_->offscreen()) return 0;
    gpu_->make_target(window_->drawable_width(), window_->drawable_height());
    return gpu_->framebuffer;
}

void Renderer::finish() const {
    if (gpu_) glFinish();
}

Picture Renderer::read_pixels() {
    Picture picture;
    if (!window_) return picture;
    picture.width = window_->drawable_width();
    picture.height = window_->drawable_height();
    // The newest frame, finished now if it was left to be shown next time (unless the window has
    // changed size since).
    if (gpu_->pending && gpu_->pending->width == picture.width && gpu_->pending->height == picture.height)
        gpu_->finish(*gpu_->pending, frame_target(), stats_);
    gpu_->pending = nullptr;
    picture.pixels.resize(std::size_t(picture.width) * std::size_t(picture.height));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, window_->offscreen() ? gpu_->framebuffer : 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, picture.width, picture.height, GL_RGBA, GL_UNSIGNED_BYTE, picture.pixels.data());
    return picture;
}

bool save_screenshot(Engine& engine, const std::filesystem::path& file, int width, int height) {
    Renderer& renderer = engine.system<Renderer>();
    const bool borrowed = !renderer.is_open();
    const bool picture_only = borrowed || !renderer.draws_every_frame();
    const Vec2 screen_before = ui::Screen::size();
    if (borrowed) {
        try {
            WindowSettings settings;
            settings.width = width;
            settings.height = height;
            settings.offscreen = true;
            settings.vsync = false;
            renderer.open(settings);
        } catch (const RenderError& e) {
            log::error("Screenshot {}: {}", file.string(), e.what());
            return false;
        }
        // Opened for pictures only: the game's frames do not pay for drawing.
        renderer.set_draw_every_frame(false);
    }
    renderer.render();
    const bool saved = renderer.read_pixels().save_png(file);
    // A picture taken from a headless run leaves the layout as the run had it.
    if (picture_only) ui::Screen::set_size(screen_before);
    if (saved) log::info("Screenshot written to {}", file.string());
    return saved;
}

}  // namespace platform::render
