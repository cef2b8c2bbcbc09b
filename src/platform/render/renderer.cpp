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
    detail::MultisampleTarget multisample;
    GLuint framebuffer = 0, color = 0, depth = 0;
    int width = 0, height = 0;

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
    if (window->offscreen()) gpu_->make_target(window->drawable_width(), window->drawable_height());
    window_ = std::move(window);
    ui::Screen::set_size({float(window_->drawable_width()), float(window_->drawable_height())});
    return *window_;
}

void Renderer::on_render() {
    if (every_frame_) render();
}

void Renderer::render() {
    if (!gpu_) return;
    stats_ = {};
    const int width = window_->drawable_width(), height = window_->drawable_height();
    if (width <= 0 || height <= 0) return;  // minimised
    // The UI lays out for the size it is drawn at.
    ui::Screen::set_size({float(width), float(height)});
    GLuint target = 0;
    if (window_->offscreen()) {
        gpu_->make_target(width, height);
        target = gpu_->framebuffer;
    }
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
    const GLuint scene_target = own_target ? gpu_->multisample.prepare(scene_width, scene_height, samples) : target;
    // The UI is laid out first: the scene beneath an opaque bar of it is not drawn.
    gpu_->ui.prepare(engine_, width, height, stats_);
    const auto covered = gpu_->ui.covered_rows();
    const auto scene_rows = detail::SceneRows::open(scene_height, height, covered.bottom, covered.top);
    gpu_->scene.draw(engine_, scene_target, scene_width, scene_height, {float(width), float(height)}, scene_rows,
                     stats_);
    // Particles test against the scene's depth, which only the scene's own target holds.
    gpu_->particles.draw(engine_, gpu_->scene.last_camera(), scene_target, scene_width, scene_height, scene_rows,
                         stats_);
    const auto screen_rows = scene_rows.scaled_to(height, scene_height);
    if (smooth) {
        gpu_->edge_smoothing.draw(scene_target, gpu_->multisample.color_texture(), target, width, height, screen_rows);
    } else if (own_target) {
        screen_rows.scissor(width);  // a blit keeps to it too
        gpu_->multisample.resolve_into(target, width, height);
        detail::scissor_off();
    }
    gpu_->ui.draw(stats_);
}

void Renderer::finish() const {
    if (gpu_) glFinish();
}

Picture Renderer::read_pixels() const {
    Picture picture;
    if (!window_) return picture;
    picture.width = window_->drawable_width();
    picture.height = window_->drawable_height();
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
