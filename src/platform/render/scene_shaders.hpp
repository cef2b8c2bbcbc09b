// Internal to the render module: the GLSL of the scene pass — the lit meshes with their surface
// patterns, the shadow depth pass and the sky behind everything.
#pragma once

#include <string>

namespace platform::render::detail {

std::string lit_vertex_source();
extern const char* const lit_fragment_source;
// The lit fragment shader with one draw's settings compiled in: the surface pattern (0 plain …
// 9 ash), whether it takes shadows, its filtered shadow lookups (1 or 4) and whether patterns
// are drawn at all.
std::string lit_fragment_source_for(int surface, bool receive, int shadow_taps, bool detail);
extern const char* const depth_vertex_source;
extern const char* const depth_fragment_source;
extern const char* const sky_vertex_source;
std::string sky_fragment_source();

}  // namespace platform::render::detail
