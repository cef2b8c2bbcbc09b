#include "platform/render/edge_smoothing_pass.hpp"

#include "platform/render/gl_program.hpp"

namespace platform::render::detail {

namespace {

// One triangle over the whole view.
constexpr const char* vertex_source = R"(#version 330 core
out vec2 v_uv;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    v_uv = corner;
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The brightness around the pixel gives the steepest change there; the edge runs across it. Two
// filtered lookups a little way along the edge either side of the pixel blend it with its
// neighbours along the edge, so a step in a slanted edge becomes a ramp while the edge itself
// stays where it was. Flat areas have no direction and come out as they were. The brightness is
// the green channel (most of what the eye reads as brightness) of the 2×2 block above and to the
// right of the pixel, all four in one gathered lookup: the software rasteriser pays per lookup,
// not per channel. There is no early way out for flat pixels, as it runs both sides of a branch
// for a block of pixels that disagree.
constexpr const char* fragment_source = R"(#version 330 core
#extension GL_ARB_texture_gather : enable
#extension GL_ARB_gpu_shader5 : enable
in vec2 v_uv;
uniform sampler2D u_scene;
uniform vec2 u_texel;
out vec4 o_color;
void main() {
#if defined(GL_ARB_texture_gather) && defined(GL_ARB_gpu_shader5)
    // x (0, 1), y (1, 1), z (1, 0), w (0, 0) of the block, as offsets from this pixel.
    vec4 g = textureGather(u_scene, v_uv + 0.5 * u_texel, 1);
    float right = g.y + g.z - g.x - g.w, up = g.x + g.y - g.z - g.w;
    vec2 along = 0.5 * vec2(up, -right);  // across the brightness gradient
    float reduce = max((g.x + g.y + g.z + g.w) * (0.25 / 8.0), 1.0 / 128.0);
#else
    ivec2 at = ivec2(gl_FragCoord.xy);
    ivec2 most = textureSize(u_scene, 0) - 1;
    float e = texelFetch(u_scene, min(at + ivec2(1, 0), most), 0).g;
    float w = texelFetch(u_scene, max(at - ivec2(1, 0), ivec2(0)), 0).g;
    float n = texelFetch(u_scene, min(at + ivec2(0, 1), most), 0).g;
    float s = texelFetch(u_scene, max(at - ivec2(0, 1), ivec2(0)), 0).g;
    vec2 along = vec2(n - s, w - e);
    float reduce = max((n + s + e + w) * (0.25 / 8.0), 1.0 / 128.0);
#endif
    float scale = 1.0 / (min(abs(along.x), abs(along.y)) + reduce);
    vec2 dir = clamp(along * scale, vec2(-8.0), vec2(8.0)) * u_texel;
    vec3 blended = 0.5 * (texture(u_scene, v_uv - dir * (1.0 / 6.0)).rgb + texture(u_scene, v_uv + dir * (1.0 / 6.0)).rgb);
    // Where there is no edge the two lookups meet at the pixel itself.
    o_color = vec4(blended, 1.0);
}
)";

}  // namespace

EdgeSmoothingPass::EdgeSmoothingPass() {
    program_ = build_program("edge smoothing", vertex_source, fragment_source);
    scene_uniform_ = glGetUniformLocation(program_, "u_scene");
    texel_uniform_ = glGetUniformLocation(program_, "u_texel");
    glGenVertexArrays(1, &vao_);
}

EdgeSmoothingPass::~EdgeSmoothingPass() {
    glDeleteVertexArrays(1, &vao_);
    glDeleteProgram(program_);
}

void EdgeSmoothingPass::draw(GLuint scene, GLuint target, int width, int height) {
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glUseProgram(program_);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, scene);
    glUniform1i(scene_uniform_, 0);
    glUniform2f(texel_uniform_, 1.0f / float(width), 1.0f / float(height));
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
}

}  // namespace platform::render::detail
