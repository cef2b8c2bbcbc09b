// Internal to the render module: what a framebuffer holds, as several passes need to know.
#pragma once

#include <epoxy/gl.h>

namespace platform::render::detail {

// The sized format of the depth (and stencil) buffer of `framebuffer` (0: the window's own),
// which it leaves bound: GL_DEPTH_COMPONENT16, 24 or 32F, or GL_DEPTH24_STENCIL8 or
// GL_DEPTH32F_STENCIL8; 0 when it has none or another.
GLenum depth_format_of(GLuint framebuffer);

inline bool has_stencil(GLenum depth_format) {
    return depth_format == GL_DEPTH24_STENCIL8 || depth_format == GL_DEPTH32F_STENCIL8;
}

}  // namespace platform::render::detail
