// Internal to the render module: the half-size target the particles are drawn into before they
// are laid over the scene. Smoke and fire overdraw the same pixels many times over and are soft
// anyway, so a quarter of the pixels is a quarter of the cost for a picture that looks the same.
#pragma once

#include <epoxy/gl.h>

namespace platform::render::detail {

class ParticleTarget {
public:
    ParticleTarget() = default;
    ~ParticleTarget();
    ParticleTarget(const ParticleTarget&) = delete;
    ParticleTarget& operator=(const ParticleTarget&) = delete;

    // The depth format a half-size copy of `scene`'s depth needs (a blit copies depth only between
    // equal formats), or 0 when it cannot be copied down: multisampled, or a depth we do not know.
    static GLenum depth_format_of(GLuint scene);

    // Made for half of a scene of this size (rounded up), its depth in `depth_format`; throws
    // RenderError when the driver cannot make it.
    void prepare(int scene_width, int scene_height, GLenum depth_format);
    // Binds this target for drawing and clears its colour to "adds nothing, hides nothing".
    void begin();
    // Brings the scene's depth down to this target's size (one of each 2×2, unfiltered), within
    // the scissor box when one is set; leaves this target bound for drawing.
    void take_depth_from(GLuint scene, int scene_width, int scene_height);

    int width() const { return width_; }
    int height() const { return height_; }
    GLuint color_texture() const { return color_; }

private:
    GLuint framebuffer_ = 0, color_ = 0, depth_ = 0;
    int width_ = 0, height_ = 0;
    GLenum depth_format_ = 0;
};

}  // namespace platform::render::detail
