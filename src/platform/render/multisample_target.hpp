// Internal to the render module: a colour and depth target the scene is drawn into when the
// quality asks for anti-aliasing (multisampled) or for a scene of a lower resolution than the
// screen's (one sample), resolved into the frame's own target before the UI (which needs
// neither) is drawn over it.
#pragma once

#include <epoxy/gl.h>

namespace platform::render::detail {

class MultisampleTarget {
public:
    MultisampleTarget() = default;
    ~MultisampleTarget();
    MultisampleTarget(const MultisampleTarget&) = delete;
    MultisampleTarget& operator=(const MultisampleTarget&) = delete;

    // The framebuffer to draw into, (re)made for this size and sample count (0: one sample, a
    // plain target). Throws RenderError when the driver cannot make it.
    GLuint prepare(int width, int height, int samples);
    // Averages the samples into `target` (0: the window's own framebuffer), scaled to the given
    // size; left bound for drawing.
    void resolve_into(GLuint target, int width, int height) const;
    GLuint framebuffer() const { return framebuffer_; }
    // The colour as a texture, when prepared with one sample; 0 when multisampled.
    GLuint color_texture() const { return samples_ > 0 ? 0 : color_texture_; }

private:
    GLuint framebuffer_ = 0, color_ = 0, depth_ = 0, color_texture_ = 0;
    int width_ = 0, height_ = 0, samples_ = 0;
};

}  // namespace platform::render::detail
