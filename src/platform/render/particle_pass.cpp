#include "platform/render/particle_pass.hpp"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "platform/effects/particle_emitter.hpp"
#include "platform/effects/particle_system.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/gl_program.hpp"
#include "platform/render/renderer.hpp"
#include "platform/runtime/engine.hpp"
#include "platform/runtime/transform.hpp"

namespace platform::render::detail {
namespace {

constexpr int octagon_points = 8;
constexpr float pi = 3.14159265f;

constexpr const char* sprite_vertex = R"(#version 330 core
layout(location = 0) in vec2 a_corner;
layout(location = 1) in vec4 i_position_size;
layout(location = 2) in vec4 i_color;
uniform mat4 u_view_projection;
uniform vec3 u_right;
uniform vec3 u_up;
out vec2 v_corner;
out vec4 v_color;
void main() {
    v_corner = a_corner;
    v_color = i_color;
    vec3 world = i_position_size.xyz + (u_right * a_corner.x + u_up * a_corner.y) * (0.5 * i_position_size.w);
    gl_Position = u_view_projection * vec4(world, 1.0);
}
)";

// A soft round sprite: full in the middle, fading to nothing at the rim. What lies beyond the
// rim comes out fully transparent rather than discarded, which blends to the same picture: a
// shader that may discard loses the software rasteriser's early depth test, and smoke drawn
// behind a wall would be shaded pixel by pixel.
constexpr const char* sprite_fragment = R"(#version 330 core
in vec2 v_corner;
in vec4 v_color;
out vec4 o_color;
void main() {
    float r = length(v_corner);
    float soft = 1.0 - smoothstep(0.35, 1.0, r);
    o_color = vec4(v_color.rgb, v_color.a * soft);
}
)";

}  // namespace

ParticlePass::ParticlePass() {
    program_ = build_program("particles", sprite_vertex, sprite_fragment);
    view_projection_ = glGetUniformLocation(program_, "u_view_projection");
    right_ = glGetUniformLocation(program_, "u_right");
    up_ = glGetUniformLocation(program_, "u_up");
    // An octagon just around the sprite's disc rather than a square: the square's corners, all
    // transparent, were a sixth of every sprite's pixels, and smoke and fire overdraw a lot.
    float corners[2 * octagon_points];
    const int strip[octagon_points] = {0, 1, 7, 2, 6, 3, 5, 4};  // zig-zag across the octagon
    const float reach = 1.0f / std::cos(pi / 8);               // the flat sides touch the disc
    for (int i = 0; i < octagon_points; ++i) {
        const float angle = pi / 8 + float(strip[i]) * pi / 4;
        corners[2 * i] = reach * std::cos(angle);
        corners[2 * i + 1] = reach * std::sin(angle);
    }
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &corners_);
    glGenBuffers(1, &instances_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, corners_);
    glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, instances_);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(Sprite), nullptr);
    glVertexAttribDivisor(1, 1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Sprite), reinterpret_cast<void*>(offsetof(Sprite, color)));
    glVertexAttribDivisor(2, 1);
    glBindVertexArray(0);
}

ParticlePass::~ParticlePass() {
    glDeleteBuffers(1, &corners_);
    glDeleteBuffers(1, &instances_);
    glDeleteVertexArrays(1, &vao_);
    glDeleteProgram(program_);
}

void ParticlePass::draw(Engine& engine, const Camera* camera, GLuint target, int width, int height,
                        RenderStats& stats) {
    auto* system = engine.find_system<effects::ParticleSystem>();
    if (!camera || !system || system->live_particles() <= 0) return;

    additive_.clear();
    alpha_.clear();
    for (const effects::ParticleEmitter* e : system->emitters()) {
        if (e->particles().empty()) continue;
        const Transform& t = e->transform();
        const Vec3 origin = t.position();
        const Quat rotation = t.rotation();
        auto& out = e->blend == effects::ParticleBlend::additive ? additive_ : alpha_;
        for (const effects::Particle& p : e->particles()) {
            const Vec3 at = e->world_space ? p.position : origin + rotation * p.position;
            const Color c = e->color_of(p);
            out.push_back({{at.x, at.y, at.z}, e->size_of(p), {c.r, c.g, c.b, c.a}});
        }
    }
    if (additive_.empty() && alpha_.empty()) return;

    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(0, 0, width, height);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glUseProgram(program_);
    glUniformMatrix4fv(view_projection_, 1, GL_FALSE, camera->view_projection().m);
    const Transform& ct = camera->transform();
    const Vec3 right = ct.right(), up = ct.up();
    glUniform3f(right_, right.x, right.y, right.z);
    glUniform3f(up_, up.x, up.y, up.z);
    glBindVertexArray(vao_);

    // Smoke and dust far to near, so nearer puffs lie over farther ones.
    if (!alpha_.empty()) {
        const Vec3 eye = ct.position(), forward = ct.forward();
        depth_.resize(alpha_.size());
        order_.resize(alpha_.size());
        for (std::size_t i = 0; i < alpha_.size(); ++i) {
            const Vec3 p{alpha_[i].position[0], alpha_[i].position[1], alpha_[i].position[2]};
            depth_[i] = dot(p - eye, forward);
        }
        std::iota(order_.begin(), order_.end(), 0u);
        std::sort(order_.begin(), order_.end(), [&](unsigned a, unsigned b) { return depth_[a] > depth_[b]; });
        sorted_.resize(alpha_.size());
        for (std::size_t i = 0; i < order_.size(); ++i) sorted_[i] = alpha_[order_[i]];
        flush(sorted_, false, stats);
    }
    // Light on top: fire and sparks add to what is behind them.
    flush(additive_, true, stats);

    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void ParticlePass::flush(std::vector<Sprite>& sprites, bool additive, RenderStats& stats) {
    if (sprites.empty()) return;
    // The target's alpha stays as the scene left it, so pictures saved from it stay opaque.
    if (additive) glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    else glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    glBindBuffer(GL_ARRAY_BUFFER, instances_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(sprites.size() * sizeof(Sprite)), sprites.data(), GL_STREAM_DRAW);
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, octagon_points, GLsizei(sprites.size()));
    ++stats.draw_calls;
    stats.particles += int(sprites.size());
}

}  // namespace platform::render::detail
