#include "platform/render/particle_target.hpp"

#include "platform/render/gl_texture.hpp"
#include "platform/render/window.hpp"

namespace platform::render::detail {

ParticleTarget::~ParticleTarget() {
    glDeleteFramebuffers(1, &framebuffer_);
    glDeleteTextures(1, &color_);
    glDeleteRenderbuffers(1, &depth_);
}

GLenum ParticleTarget::depth_format_of(GLuint scene) {
    glBindFramebuffer(GL_FRAMEBUFFER, scene);
    GLint sample_buffers = 0;
    glGetIntegerv(GL_SAMPLE_BUFFERS, &sample_buffers);
    if (sample_buffers != 0) return 0;
    // The window's own framebuffer names its depth differently from one of ours.
    const GLenum attachment = scene == 0 ? GL_DEPTH : GL_DEPTH_ATTACHMENT;
    GLint type = GL_NONE, depth_bits = 0, stencil_bits = 0, component = GL_NONE;
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, attachment, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &type);
    if (type == GL_NONE) return 0;
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, attachment, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE, &depth_bits);
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, attachment, GL_FRAMEBUFFER_ATTACHMENT_COMPONENT_TYPE, &component);
    if (scene == 0) {
        glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_STENCIL, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &type);
        if (type != GL_NONE)
            glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_STENCIL, GL_FRAMEBUFFER_ATTACHMENT_STENCIL_SIZE,
                                                  &stencil_bits);
    } else {
        glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, attachment, GL_FRAMEBUFFER_ATTACHMENT_STENCIL_SIZE,
                                              &stencil_bits);
    }
    const bool floating = component == GL_FLOAT;
    if (stencil_bits == 0) {
        if (floating) return depth_bits == 32 ? GL_DEPTH_COMPONENT32F : 0;
        if (depth_bits == 16) return GL_DEPTH_COMPONENT16;
        if (depth_bits == 24) return GL_DEPTH_COMPONENT24;
        return 0;
    }
    if (stencil_bits != 8) return 0;
    if (floating) return depth_bits == 32 ? GL_DEPTH32F_STENCIL8 : 0;
    return depth_bits == 24 ? GL_DEPTH24_STENCIL8 : 0;
}

void ParticleTarget::prepare(int scene_width, int scene_height, GLenum depth_format) {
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
    const bool with_stencil = depth_format == GL_DEPTH24_STENCIL8 || depth_format == GL_DEPTH32F_STENCIL8;
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, with_stencil ? GL_DEPTH_STENCIL_ATTACHMENT : GL_DEPTH_ATTACHMENT,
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
    glBlitFramebuffer(0, 0, scene_width, scene_height, 0, 0, width_, height_, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
}

}  // namespace platform::render::detail
