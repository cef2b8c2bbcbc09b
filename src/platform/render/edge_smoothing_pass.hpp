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

    // The pass keeps the marks of two frames apart, in slots 0 and 1, so that one frame's can
    // be found while the frame before still waits to be smoothed with its own.
    static constexpr int slots = 2;

    // Marks in `slot`, one pixel per tile of the view, the tiles of the scene in `scene` (a
    // colour texture of the given size) with an edge to smooth. Throws RenderError when the
    // driver cannot make the target for the marks.
    void find_edges(int slot, GLuint scene, int width, int height);
    // Draws the `rows` of that scene (`scene_framebuffer` holds it) into `target` of the same
    // size, smoothed where `slot`'s marks say; leaves `target` bound for drawing.
    void smooth(int slot, GLuint scene_framebuffer, GLuint scene, GLuint target, int width, int height,
                SceneRows rows);

private:
    struct Tiles {
        GLuint framebuffer = 0, texture = 0;
        int columns = 0, rows = 0;
    };

    GLuint program_ = 0, edges_program_ = 0, vao_ = 0;
    Tiles tiles_[slots];
    GLint scene_uniform_ = -1, texel_uniform_ = -1, edges_uniform_ = -1, size_uniform_ = -1;
    GLint edges_scene_uniform_ = -1, edges_texel_uniform_ = -1;
    bool by_tiles_ = false;
};

}  // namespace platform::render::detail
