// Internal to the render module: the particles, drawn after the opaque scene through the camera
// drawn last, as camera-facing sprites — one instanced draw for the additive ones (fire,
// sparks, flashes) and one, far to near, for the alpha-blended ones (smoke, dust). They test
// against the scene's depth but write none, so sprites never cut holes in each other.
#pragma once

#include <vector>

#include <epoxy/gl.h>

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

    // Through `camera`, the one the scene drew last (none: nothing to draw through).
    void draw(Engine& engine, const Camera* camera, GLuint target, int width, int height, RenderStats& stats);

private:
    struct Sprite {
        float position[3];
        float size;
        float color[4];
    };
    void flush(std::vector<Sprite>& sprites, bool additive, RenderStats& stats);

    GLuint program_ = 0, vao_ = 0, corners_ = 0, instances_ = 0;
    GLint view_projection_ = -1, right_ = -1, up_ = -1;
    std::vector<Sprite> additive_, alpha_;
    std::vector<float> depth_;
    std::vector<unsigned> order_;
    std::vector<Sprite> sorted_;
};

}  // namespace detail
}  // namespace platform::render
