#include "platform/render/multisample_target.hpp"

#include <algorithm>

#include "platform/render/gl_texture.hpp"
#include "platform/render/window.hpp"

namespace platform::render::detail {

MultisampleTarget::~MultisampleTarget() {
    glDeleteFramebuffers(1, &framebuffer_);
    glDeleteRenderbuffers(1, &color_);
    glDeleteRenderbuffers(1, &depth_);
    glDeleteTextures(1, &color_texture_);
}

GLuint MultisampleTarget::prepare(int width, int height, int samples) {
    GLint most = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &most);
    samples = std::clamp(samples, 0, std::max(int(most), 1));
    if (framebuffer_ && width == width_ && height == height_ && samples == samples_) return framebuffer_;
    if (!framebuffer_) {
        glGenFramebuffers(1, &framebuffer_);
        glGenRenderbuffers(1, &color_);
        glGenRenderbuffers(1, &depth_);
        glGenTextures(1, &color_texture_);
    }
    width_ = width;
    height_ = height;
    samples_ = samples;
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    if (samples > 0) {
        glBindRenderbuffer(GL_RENDERBUFFER, color_);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    } else {
        // Zero samples is a plain texture, which alone can be blitted to another size or read
        // by a pass over it.
        glBindTexture(GL_TEXTURE_2D, color_texture_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        set_linear_clamped(GL_TEXTURE_2D);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_texture_, 0);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    // With stencil: the scene pass marks where a ground's shadows are drawn.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        throw RenderError("the multisampled framebuffer is not complete");
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return framebuffer_;
}

void MultisampleTarget::resolve_into(GLuint target, int width, int height) const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
    // Scaled up unfiltered: the low quality that draws the scene small keeps edges crisp and
    // stepped rather than blurred.
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, target);
}

}  // namespace platform::render::detail
