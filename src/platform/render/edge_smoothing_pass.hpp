// Internal to the render module: anti-aliasing drawn over the finished scene rather than by
// multisampling, which in the software rasteriser roughly doubles the cost of every triangle.
// It finds where the brightness changes sharply, works out which way the edge runs and blends
// along it, so slanted edges come out smooth instead of stair-stepped. Only the parts of the view
// with such a change are smoothed; the rest is copied as it is.
#pragma once

#include <epoxy/gl.h>

#include "platform/render/scene_rows.hpp"

namespace platform::render::detail {

class EdgeSmoothingPass {
public:
    EdgeSmoothingPass();
    ~EdgeSmoothingPass();
    EdgeSmoothingPass(const EdgeSmoothingPass&) = delete;
    EdgeSmoothingPass& operator=(const EdgeSmoothingPass&) = delete;

    // Draws the `rows` of the scene in `scene` (the colour texture of `scene_framebuffer`, of the
    // given size) into `target` of the same size, smoothed; leaves `target` bound for drawing.
    // Throws RenderError when the driver cannot make its own small target.
    void draw(GLuint scene_framebuffer, GLuint scene, GLuint target, int width, int height, SceneRows rows);

private:
    // Marks, one pixel per tile of the view, the tiles with an edge to smooth.
    void find_edges(GLuint scene, int width, int height);

    GLuint program_ = 0, edges_program_ = 0, vao_ = 0;
    GLuint edges_framebuffer_ = 0, edges_texture_ = 0;
    GLint scene_uniform_ = -1, texel_uniform_ = -1, edges_uniform_ = -1, size_uniform_ = -1;
    GLint edges_scene_uniform_ = -1, edges_texel_uniform_ = -1;
    int tile_columns_ = 0, tile_rows_ = 0;
    bool by_tiles_ = false;
};

}  // namespace platform::render::detail
