// Internal to the render module: texture settings several passes share.
#pragma once

#include <epoxy/gl.h>

namespace platform::render::detail {

// Filtered between texels and clamped at the edges: what every target and atlas here samples
// with, read across its own area only.
inline void set_linear_clamped(GLenum target) {
    glTexParameteri(target, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(target, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(target, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(target, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

}  // namespace platform::render::detail
