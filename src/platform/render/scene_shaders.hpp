// Internal to the render module: the GLSL of the scene pass — the lit meshes with their surface
// patterns, the shadow depth pass and the sky behind everything.
#pragma once

namespace platform::render::detail {

extern const char* const lit_vertex_source;
extern const char* const lit_fragment_source;
extern const char* const depth_vertex_source;
extern const char* const depth_fragment_source;
extern const char* const sky_vertex_source;
extern const char* const sky_fragment_source;

}  // namespace platform::render::detail
