// Internal to the render module: anti-aliasing drawn over the finished scene rather than by
// multisampling, which in the software rasteriser roughly doubles the cost of every triangle.
// One pass over the view finds where the brightness changes sharply, works out which way the
// edge runs and blends along it, so slanted edges come out smooth instead of stair-stepped.
#pragma once

#include <epoxy/gl.h>

namespace platform::render::detail {

class EdgeSmoothingPass {
public:
    EdgeSmoothingPass();
    ~EdgeSmoothingPass();
    EdgeSmoothingPass(const EdgeSmoothingPass&) = delete;
    EdgeSmoothingPass& operator=(const EdgeSmoothingPass&) = delete;

    // Draws the scene in `scene` (a colour texture of the given size) into `target`, smoothed;
    // leaves `target` bound for drawing.
    void draw(GLuint scene, GLuint target, int width, int height);

private:
    GLuint program_ = 0, vao_ = 0;
    GLint scene_uniform_ = -1, texel_uniform_ = -1;
};

}  // namespace platform::render::detail
