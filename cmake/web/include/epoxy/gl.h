// Stands in for libepoxy on the web: Emscripten binds the WebGL 2 entry points itself, so the
// renderer's <epoxy/gl.h> resolves to the OpenGL ES 3.0 declarations and no loader runs.
#pragma once
#include <GLES3/gl3.h>
