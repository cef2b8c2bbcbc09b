// Internal to the render module: compiling shader programs from source strings.
#pragma once

#include <epoxy/gl.h>

namespace platform::render::detail {

// Compiles and links; throws RenderError with the driver's log when either fails.
GLuint build_program(const char* name, const char* vertex_source, const char* fragment_source);

}  // namespace platform::render::detail
