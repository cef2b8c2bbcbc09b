#include "platform/render/edge_smoothing_pass.hpp"

#include "platform/render/gl_program.hpp"
#include "platform/render/window.hpp"

namespace platform::render::detail {

namespace {

// The view is looked at in square tiles: only tiles with a sharp enough change of brightness are
// smoothed, the rest keep the scene's colours as they are. In the software rasteriser every pixel
// a pass covers costs its whole shader (a branch or a discard saves nothing), so the saving has
// to come from covering fewer pixels.
constexpr int tile_size = 8;

// One triangle over the whole view.
constexpr const char* full_view_vertex_source = R"(#version 330 core
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

// One pixel per tile: whether the green (most of what the eye reads as brightness) spreads by more
// than the step below over the tile and the row and column beyond it, which the smoothing of the
// tile's last row and column also reads. Smaller steps move a pixel by a level or two at most.
constexpr const char* tile_fragment_source = R"(#version 330 core
#extension GL_ARB_texture_gather : enable
#extension GL_ARB_gpu_shader5 : enable
uniform sampler2D u_scene;
uniform vec2 u_texel;
out vec4 o_edge;
const float tile = 8.0, least_step = 1.0 / 16.0;
void main() {
    vec2 origin = floor(gl_FragCoord.xy) * tile;
    float low = 1.0, high = 0.0;
#if defined(GL_ARB_texture_gather) && defined(GL_ARB_gpu_shader5)
    // 5×5 gathered 2×2 blocks cover the tile's 9×9 pixels (and a row and column more).
    for (int j = 0; j < 5; ++j)
        for (int i = 0; i < 5; ++i) {
            vec4 g = textureGather(u_scene, (origin + vec2(2 * i + 1, 2 * j + 1)) * u_texel, 1);
            low = min(low, min(min(g.x, g.y), min(g.z, g.w)));
            high = max(high, max(max(g.x, g.y), max(g.z, g.w)));
        }
#else
    ivec2 most = textureSize(u_scene, 0) - 1;
    for (int j = 0; j < 9; ++j)
        for (int i = 0; i < 9; ++i) {
            float g = texelFetch(u_scene, min(ivec2(origin) + ivec2(i, j), most), 0).g;
            low = min(low, g);
            high = max(high, g);
        }
#endif
    o_edge = vec4(high - low > least_step ? 1.0 : 0.0);
}
)";

// One point the size of a tile at each tile with an edge; the others are moved out of the view
// and cost nothing beyond their vertex. A last tile cut short by the view's border keeps its
// centre inside the view (a point whose centre is outside is dropped whole), so it covers some
// of its neighbour again, which comes out the same.
constexpr const char* tile_vertex_source = R"(#version 330 core
uniform sampler2D u_edges;
uniform vec2 u_size;
void main() {
    ivec2 tiles = textureSize(u_edges, 0);
    ivec2 tile = ivec2(gl_VertexID % tiles.x, gl_VertexID / tiles.x);
    vec2 centre = min(vec2(tile) * 8.0 + 4.0, u_size - 0.5);
    bool edge = texelFetch(u_edges, tile, 0).r > 0.5;
    gl_Position = edge ? vec4(centre / u_size * 2.0 - 1.0, 0.0, 1.0) : vec4(2.0, 2.0, 2.0, 1.0);
    gl_PointSize = 8.0;
}
)";

// The brightness around the pixel gives the steepest change there; the edge runs across it. Two
// filtered lookups a little way along the edge either side of the pixel blend it with its
// neighbours along the edge, so a step in a slanted edge becomes a ramp while the edge itself
// stays where it was. Flat areas have no direction and come out as they were. The brightness is
// the green channel of the 2×2 block above and to the right of the pixel, all four in one
// gathered lookup: the software rasteriser pays per lookup, not per channel.
constexpr const char* smoothing_fragment_source = R"(#version 330 core
#extension GL_ARB_texture_gather : enable
#extension GL_ARB_gpu_shader5 : enable
uniform sampler2D u_scene;
uniform vec2 u_texel;
out vec4 o_color;
void main() {
    vec2 v_uv = gl_FragCoord.xy * u_texel;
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

bool points_cover_a_tile() {
    GLfloat range[2] = {0, 0};
    glGetFloatv(GL_POINT_SIZE_RANGE, range);
    return range[1] >= float(tile_size);
}

}  // namespace

EdgeSmoothingPass::EdgeSmoothingPass() {
    by_tiles_ = points_cover_a_tile();
    if (by_tiles_) {
        program_ = build_program("edge smoothing", tile_vertex_source, smoothing_fragment_source);
        edges_program_ = build_program("edge tiles", full_view_vertex_source, tile_fragment_source);
        edges_scene_uniform_ = glGetUniformLocation(edges_program_, "u_scene");
        edges_texel_uniform_ = glGetUniformLocation(edges_program_, "u_texel");
        edges_uniform_ = glGetUniformLocation(program_, "u_edges");
        size_uniform_ = glGetUniformLocation(program_, "u_size");
        for (Tiles& t : tiles_) {
            glGenFramebuffers(1, &t.framebuffer);
            glGenTextures(1, &t.texture);
        }
    } else {
        // Without points the size of a tile, every pixel is smoothed.
        program_ = build_program("edge smoothing", full_view_vertex_source, smoothing_fragment_source);
    }
    scene_uniform_ = glGetUniformLocation(program_, "u_scene");
    texel_uniform_ = glGetUniformLocation(program_, "u_texel");
    glGenVertexArrays(1, &vao_);
}

EdgeSmoothingPass::~EdgeSmoothingPass() {
    glDeleteVertexArrays(1, &vao_);
    for (Tiles& t : tiles_) {
        glDeleteFramebuffers(1, &t.framebuffer);
        glDeleteTextures(1, &t.texture);
    }
    glDeleteProgram(edges_program_);
    glDeleteProgram(program_);
}

void EdgeSmoothingPass::find_edges(int slot, GLuint scene, int width, int height) {
    if (!by_tiles_) return;  // every pixel is smoothed
    Tiles& t = tiles_[slot];
    const int columns = (width + tile_size - 1) / tile_size, rows = (height + tile_size - 1) / tile_size;
    if (columns != t.columns || rows != t.rows) {
        t.columns = columns;
        t.rows = rows;
        glBindTexture(GL_TEXTURE_2D, t.texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, columns, rows, 0, GL_RED, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.texture, 0);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            throw RenderError("the edge smoothing's tile framebuffer is not complete");
    }
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
    glViewport(0, 0, columns, rows);
    glUseProgram(edges_program_);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, scene);
    glUniform1i(edges_scene_uniform_, 0);
    glUniform2f(edges_texel_uniform_, 1.0f / float(width), 1.0f / float(height));
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
}

void EdgeSmoothingPass::smooth(int slot, GLuint scene_framebuffer, GLuint scene, GLuint target, int width,
                               int height, SceneRows rows) {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(vao_);
    if (by_tiles_) {
        // The scene as it is, copied whole (a plain copy of memory in the software rasteriser,
        // which a part of it would not be), under the tiles about to be smoothed.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, scene_framebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target);
        glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(0, 0, width, height);
    rows.scissor(width);
    glUseProgram(program_);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, scene);
    glUniform1i(scene_uniform_, 0);
    glUniform2f(texel_uniform_, 1.0f / float(width), 1.0f / float(height));
    if (by_tiles_) {
        const Tiles& t = tiles_[slot];
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, t.texture);
        glUniform1i(edges_uniform_, 1);
        glUniform2f(size_uniform_, float(width), float(height));
        glEnable(GL_PROGRAM_POINT_SIZE);
        glDrawArrays(GL_POINTS, 0, t.columns * t.rows);
        glDisable(GL_PROGRAM_POINT_SIZE);
        glActiveTexture(GL_TEXTURE0);
    } else {
        glDrawArrays(GL_TRIANGLES, 0, 3);
    }
    scissor_off();
    glBindVertexArray(0);
}

}  // namespace platform::render::detail
