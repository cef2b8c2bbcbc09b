// Internal to the render module: the 3D part of a frame — for each camera a shadow map from the
// directional light, then the lit meshes, one instanced draw per mesh kind.
#pragma once

#include <array>
#include <map>
#include <span>
#include <vector>

#include <epoxy/gl.h>

#include "platform/math/matrix.hpp"
#include "platform/render/mesh_data.hpp"
#include "platform/render/scene_rows.hpp"
#include "platform/render/shadow_footprint.hpp"

namespace platform {
class Engine;
class GameObject;
}

namespace platform::render {

struct RenderStats;
class Camera;
class Light;
class MeshRenderer;
class RenderSettings;

namespace detail {

// Texels x0 … x1 - 1 by y0 … y1 - 1 of a shadow map.
struct TexelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

class ScenePass {
public:
    ScenePass();
    ~ScenePass();
    ScenePass(const ScenePass&) = delete;
    ScenePass& operator=(const ScenePass&) = delete;

    // Draws every enabled camera into the `rows` of `target` (0: the window's own), of the given
    // size; the cameras measure their pixels on a screen of `screen` size (bigger when the scene
    // is drawn at a lower resolution than the screen's).
    void draw(Engine& engine, GLuint target, int width, int height, Vec2 screen, SceneRows rows, RenderStats& stats);
    // The camera the last draw drew last, whose depth it left behind; none when it drew none.
    Camera* last_camera() const { return cameras_.empty() ? nullptr : cameras_.back(); }


private:
    // Per-instance data as the vertex shader reads it.
    struct Instance {
        float model[16];
        float color[4];
    };
    struct Item {
        Instance instance;
        Vec3 centre;
        float radius;
        bool casts;
        // Compiled into the draw's program, so drawn in groups that share both.
        bool receives;
        int surface;
        // A flat ground whose shadows are drawn as parts of it this frame: plainly lit itself.
        bool shadow_parts = false;
    };
    struct KindBuffers {
        GLuint vao = 0, vertices = 0, indices = 0, instances = 0;
        GLsizei index_count = 0;
    };

    void find_parts(const GameObject& object);
    void gather(Engine& engine);
    void draw_camera(Camera& camera, GLuint target, int width, int height, RenderStats& stats);
    int upload(MeshKind kind, std::span<const Item* const> items);
    // Uploads staging_ as it stands.
    int upload_staging(MeshKind kind);
    // The parts of `ground` where this frame's shadows can fall, into ground_parts_; marks it
    // when it is drawn so.
    void find_ground_parts(MeshKind kind, Item& ground, float margin);
    void make_shadow_map(int size);
    void draw_sky(const Mat4& view_projection);

    std::array<KindBuffers, mesh_kind_count> kinds_{};
    std::array<std::vector<Item>, mesh_kind_count> items_;
    std::vector<Instance> staging_;
    // This frame's parts of the scene, and the items one draw picks; kept to spare allocations.
    std::vector<MeshRenderer*> meshes_;
    std::vector<Camera*> cameras_;
    const Light* light_ = nullptr;
    const RenderSettings* settings_ = nullptr;
    std::vector<const Item*> picked_;
    // What went into this camera's shadow map, and the parts of the grounds it can shadow, by surface.
    std::vector<CasterBox> casters_;
    struct GroundParts {
        const Item* ground;
        MeshKind kind;
        std::size_t first, count;  // in part_instances_
    };
    std::vector<GroundParts> ground_parts_;
    std::vector<Instance> part_instances_;
    // Ground parts need the target's stencil to keep the whole ground off them.
    bool target_has_stencil_ = false;
    SceneRows rows_;  // of this draw's target
    struct LitProgram {
        GLuint program = 0;
        GLint view_projection, light_view_projection, to_light, light_color, ambient_sky, ambient_ground, eye,
            fog_color, fog_range, shadow_strength, shadow_texel, shadow_map;
    };
    // The lit program for a draw's surface, shadows, shadow lookups and patterns, built the first
    // time a draw needs it (a level uses a dozen or so of them).
    const LitProgram& lit_program(int surface, bool receive, int shadow_taps, bool detail);
    std::map<int, LitProgram> lit_programs_;
    GLuint depth_program_ = 0, sky_program_ = 0, sky_vao_ = 0;
    GLuint shadow_texture_ = 0, shadow_framebuffer_ = 0;
    int shadow_map_size_ = 0;
    // The texels of the shadow map that hold anything nearer than the far depth.
    std::vector<TexelRect> shadow_drawn_;
    struct {
        GLint inverse_view_projection, sky_top, sky_horizon, to_light, sun_color;
    } sky_uniforms_{};
    GLint depth_light_view_projection_ = -1;

    // The light this frame.
    Vec3 light_direction_{0, -1, 0};
    Color light_color_{1, 1, 1, 1};
    Color ambient_{0.4f, 0.4f, 0.4f, 1};  // these in linear light
    Color ambient_ground_{0.3f, 0.3f, 0.3f, 1};
    Color sky_top_{}, sky_horizon_{};
    bool sky_ = false;
    float fog_start_ = 0, fog_end_ = 0;
    bool shadows_ = false;
    float shadow_strength_ = 1;
    float shadow_distance_ = 40;
};

}  // namespace detail
}  // namespace platform::render
