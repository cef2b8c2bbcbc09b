/*
 * Works out which sized depth format matches an existing framebuffer by asking the driver for its
 * bit counts and component type. Combinations outside the handled list give 0, as does a missing
 * depth buffer.
 */
#include "platform/render/gl_framebuffer.hpp"

namespace platform::render::detail {

GLenum depth_format_of(GLuint framebuffer) {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    // The window's own framebuffer names its depth differently from one of ours.
    const GLenum attachment = framebuffer == 0 ? GL_DEPTH : GL_DEPTH_ATTACHMENT;
    GLint type = GL_NONE, depth_bits = 0, stencil_bits = 0, component = GL_NONE;
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, attachment, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &type);
    // Asking for sizes of an attachment that is not there would raise a GL error, so the type is
    // checked first.
    if (type == GL_NONE) return 0;
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, attachment, GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE, &depth_bits);
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, attachment, GL_FRAMEBUFFER_ATTACHMENT_COMPONENT_TYPE, &component);
    if (framebuffer == 0) {
        // The window's stencil is a separate attachment and may be missing; stencil_bits then
        // stays 0.
        glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_STENCIL, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &type);
        if (type != GL_NONE)
            glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_STENCIL, GL_FRAMEBUFFER_ATTACHMENT_STENCIL_SIZE,
                                                  &stencil_bits);
    } else {
        // Asked of the depth attachment, so only a stencil packed with the depth is counted.
        glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, attachment, GL_FRAMEBUFFER_ATTACHMENT_STENCIL_SIZE,
                                              &stencil_bits);
    }
    // Bit counts alone do not settle it: 32 bits match only as floating point, and 32-bit fixed
    // point gives 0.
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

}  // namespace platform::render::detail
