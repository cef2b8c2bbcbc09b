/*
 * Keeps a colour texture and a depth renderbuffer of half the scene's size on one framebuffer, to
 * be drawn into against a copy of the scene's depth. The format found by depth_format_of is meant
 * for prepare, so that the blit in take_depth_from joins equal formats. prepare has to come first:
 * until it has run, framebuffer_ is 0, which GL takes as the window's own framebuffer. begin
 * clears colour alone, so the depth stays as the last blit left it.
 */
#include "platform/render/particle_target.hpp"

#include "platform/render/gl_framebuffer.hpp"
#include "platform/render/gl_texture.hpp"
#include "platform/render/window.hpp"

namespace platform::render::detail {

ParticleTarget::~ParticleTarget() {
    // GL ignores the name 0, so a target that was never prepared can be destroyed too.
    glDeleteFramebuffers(1, &framebuffer_);
    glDeleteTextures(1, &color_);
    glDeleteRenderbuffers(1, &depth_);
}

GLenum ParticleTarget::depth_format_of(GLuint scene) {
    glBindFramebuffer(GL_FRAMEBUFFER, scene);
    GLint sample_buffers = 0;
    // GL answers for the framebuffer bound for drawing, hence the bind first.
    glGetIntegerv(GL_SAMPLE_BUFFERS, &sample_buffers);
    if (sample_buffers != 0) return 0;
    return detail::depth_format_of(scene);
}

void ParticleTarget::prepare(int scene_width, int scene_height, GLenum depth_format) {
    // Rounding up keeps an odd last row or column: 1281 × 721 gives 641 × 361, and a size of 1
    // stays 1.
    const int width = (scene_width + 1) / 2, height = (scene_height + 1) / 2;
    if (framebuffer_ && width == width_ && height == height_ && depth_format == depth_format_) return;
    if (!framebuffer_) {
        glGenFramebuffers(1, &framebuffer_);
        glGenTextures(1, &color_);
        glGenRenderbuffers(1, &depth_);
    }
    width_ = width;
    height_ = height;
    depth_format_ = depth_format;
    glBindTexture(GL_TEXTURE_2D, color_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    set_linear_clamped(GL_TEXTURE_2D);  // laid over the scene filtered, so its blocks do not show
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, depth_format, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, has_stencil(depth_format) ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT,
                              GL_RENDERBUFFER, depth_);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) throw RenderError("the half-size particle framebuffer is not complete");
}

void ParticleTarget::begin() {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, width_, height_);
    // Colour is what the particles add; alpha how much of the scene still shows through them.
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
}

void ParticleTarget::take_depth_from(GLuint scene, int scene_width, int scene_height) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, scene);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer_);
    // GL accepts no filter but GL_NEAREST when depth is blitted.
    glBlitFramebuffer(0, 0, scene_width, scene_height, 0, 0, width_, height_, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
}

}  // namespace platform::render::detail
