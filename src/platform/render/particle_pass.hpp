// Internal to the render module: the particles, drawn after the opaque scene through the camera
// drawn last, as camera-facing sprites — one instanced draw for the additive ones (fire,
// sparks, flashes) and one, far to near, for the alpha-blended ones (smoke, dust). They test
// against the scene's depth but write none, so sprites never cut holes in each other. Drawn at
// half the scene's size into a target of their own and laid over the scene in one pass when
// they cover the screen many times over and the scene's depth can be copied down to that size.
#pragma once

#include <vector>

#include <epoxy/gl.h>

#include "platform/render/particle_target.hpp"
#include "platform/render/scene_rows.hpp"

namespace platform {
class Engine;
}

namespace platform::render {

struct RenderStats;
class Camera;

namespace detail {

class ParticlePass {
public:
    ParticlePass();
    ~ParticlePass();
    ParticlePass(const ParticlePass&) = delete;
    ParticlePass& operator=(const ParticlePass&) = delete;

    // Through `camera`, the one the scene drew last (none: nothing to draw through), into the
    // scene's open `rows`.
    void draw(Engine& engine, const Camera* camera, GLuint target, int width, int height, SceneRows rows,
              RenderStats& stats);

private:
    struct Sprite {
        float position[3];
        float size;
        float color[4];
    };
    struct ScreenBox {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // texels, x1 and y1 past the last
        bool empty() const { return x1 <= x0 || y1 <= y0; }
    };
    // The texels of a target of this size the sprites cover, each sprite's square in `squares_`
    // and their overdraw summed in `fill_`.
    ScreenBox cover(const Camera& camera, int width, int height);
    // Into `quads_`, from `squares_`: needed only when the sprites are drawn at half size.
    void make_composite_quads(int width, int height);
    void flush(std::vector<Sprite>& sprites, bool additive, RenderStats& stats);

    GLuint program_ = 0, vao_ = 0, corners_ = 0, instances_ = 0;
    GLint view_projection_ = -1, right_ = -1, up_ = -1, hides_ = -1;
    GLuint composite_program_ = 0, composite_vao_ = 0, composite_quads_ = 0;
    std::vector<ScreenBox> squares_;    // the sprites' squares in the half-size target
    std::vector<unsigned char> tiles_;  // of the half-size target, 1 where a sprite reaches
    std::vector<float> quads_;          // the composite's triangles over those tiles
    float fill_ = 0;                    // texels the sprites' squares cover, counted over
    ParticleTarget half_size_;
    std::vector<Sprite> additive_, alpha_;
    std::vector<float> depth_;
    std::vector<unsigned> order_;
    std::vector<Sprite> sorted_;
};

}  // namespace detail
}  // namespace platform::render
