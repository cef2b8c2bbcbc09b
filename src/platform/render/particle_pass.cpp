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
// How many times over the sprites may cover the screen before they are drawn at half size: the
// level's usual explosion six metres ahead covers it about three times over.
constexpr float heavy_fill = 4;

constexpr const char* sprite_vertex = R"(#version 330 core
layout(location = 0) in vec2 a_corner;
layout(location = 1) in vec4 i_position_size;
layout(location = 2) in vec4 i_color;
uniform mat4 u_view_projection;
uniform vec3 u_right;
uniform vec3 u_up;
uniform float u_hides;
noperspective out vec2 v_corner;
flat out vec4 v_color;
flat out float v_hides;
void main() {
    v_corner = a_corner;
    v_color = i_color;
    v_hides = u_hides;
    vec3 world = i_position_size.xyz + (u_right * a_corner.x + u_up * a_corner.y) * (0.5 * i_position_size.w);
    gl_Position = u_view_projection * vec4(world, 1.0);
}
)";

// A soft round sprite: full in the middle, fading to nothing at the rim. What lies beyond the
// rim comes out fully transparent rather than discarded, which blends to the same picture: a
// shader that may discard loses the software rasteriser's early depth test, and smoke drawn
// behind a wall would be shaded pixel by pixel. Its colour comes out premultiplied, with the
// share of what lies behind it that it hides as alpha: all of its own for smoke and dust, none
// for fire and sparks, which only add light. So both kinds blend alike, and into one buffer.
// That share comes from the vertex shader as a flat input, as does the colour, and the rim's
// smoothstep is spelt out with a product: the software rasteriser fetches a fragment uniform
// for every eight pixels and divides by smoothstep's constant width. A sprite faces the camera
// squarely, so its corner needs no correction for perspective.
constexpr const char* sprite_fragment = R"(#version 330 core
noperspective in vec2 v_corner;
flat in vec4 v_color;
flat in float v_hides;
out vec4 o_color;
void main() {
    float rim = clamp((length(v_corner) - 0.35) * (1.0 / 0.65), 0.0, 1.0);
    float a = v_color.a * (1.0 - rim * rim * (3.0 - 2.0 * rim));
    o_color = vec4(v_color.rgb * a, a * v_hides);
}
)";

// The half-size particles over the scene, filtered up: scene × what shows through + what they add.
// Drawn over the screen's tiles the sprites touch only, each given by where it lies in the target.
constexpr const char* composite_vertex = R"(#version 330 core
layout(location = 0) in vec2 a_uv;
out vec2 v_uv;
void main() {
    v_uv = a_uv;
    gl_Position = vec4(a_uv * 2.0 - 1.0, 0.0, 1.0);
}
)";

constexpr const char* composite_fragment = R"(#version 330 core
in vec2 v_uv;
uniform sampler2D u_particles;
out vec4 o_color;
void main() {
    o_color = texture(u_particles, v_uv);
}
)";

}  // namespace

ParticlePass::ParticlePass() {
    program_ = build_program("particles", sprite_vertex, sprite_fragment);
    view_projection_ = glGetUniformLocation(program_, "u_view_projection");
    right_ = glGetUniformLocation(program_, "u_right");
    up_ = glGetUniformLocation(program_, "u_up");
    hides_ = glGetUniformLocation(program_, "u_hides");
    composite_program_ = build_program("particle composite", composite_vertex, composite_fragment);
    glUseProgram(composite_program_);
    glUniform1i(glGetUniformLocation(composite_program_, "u_particles"), 0);
    glUseProgram(0);
    glGenVertexArrays(1, &composite_vao_);
    glGenBuffers(1, &composite_quads_);
    glBindVertexArray(composite_vao_);
    glBindBuffer(GL_ARRAY_BUFFER, composite_quads_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    glBindVertexArray(0);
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
    glDeleteVertexArrays(1, &composite_vao_);
    glDeleteBuffers(1, &composite_quads_);
    glDeleteProgram(program_);
    glDeleteProgram(composite_program_);
}

void ParticlePass::draw(Engine& engine, const Camera* camera, GLuint target, int width, int height, SceneRows rows,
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

    // Heavy smoke (an explosion by the camera, or many at once) is drawn at half size where the
    // scene's depth can be copied down; the copy and the composite cost a few milliseconds in the
    // software rasteriser, which only that much overdraw wins back, so lighter effects go straight
    // into the scene as before.
    const GLenum depth_format = ParticleTarget::depth_format_of(target);
    bool half_size = false;
    ScreenBox box;
    if (depth_format != 0) {
        half_size_.prepare(width, height, depth_format);
        box = cover(*camera, half_size_.width(), half_size_.height());
        if (box.empty()) return;  // all of them off screen
        half_size = fill_ > heavy_fill * float(half_size_.width()) * float(half_size_.height());
    }
    if (half_size) {
        make_composite_quads(half_size_.width(), half_size_.height());
        half_size_.begin();
        // Only the part of the screen the sprites cover and the UI leaves open.
        const SceneRows open = rows.scaled_to(half_size_.height(), height);
        const int y0 = std::max(box.y0, open.first), y1 = std::min(box.y1, open.first + open.count);
        glEnable(GL_SCISSOR_TEST);
        glScissor(box.x0, y0, box.x1 - box.x0, std::max(y1 - y0, 0));
        half_size_.take_depth_from(target, width, height);
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, target);
        glViewport(0, 0, width, height);
        rows.scissor(width);
    }
    // Premultiplied, so smoke lays its colour over what is behind and fire adds to it. At half
    // size alpha keeps how much of the scene still shows through; drawn straight into the scene,
    // the target's alpha stays as the scene left it, so pictures saved from it stay opaque.
    glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, half_size ? GL_ONE_MINUS_SRC_ALPHA : GL_ONE);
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

    if (half_size) {
        glBindFramebuffer(GL_FRAMEBUFFER, target);
        glViewport(0, 0, width, height);
        rows.scissor(width);
        glDisable(GL_DEPTH_TEST);
        glBlendFuncSeparate(GL_ONE, GL_SRC_ALPHA, GL_ZERO, GL_ONE);
        glUseProgram(composite_program_);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, half_size_.color_texture());
        glBindVertexArray(composite_vao_);
        glBindBuffer(GL_ARRAY_BUFFER, composite_quads_);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(quads_.size() * sizeof(float)), quads_.data(), GL_STREAM_DRAW);
        glDrawArrays(GL_TRIANGLES, 0, GLsizei(quads_.size() / 2));
        ++stats.draw_calls;
        glBindTexture(GL_TEXTURE_2D, 0);
        glEnable(GL_DEPTH_TEST);
    }
    glBindVertexArray(0);
    scissor_off();
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// Each sprite's square around its octagon through the camera, as texels of a target of this
// size; the whole target when one reaches behind the camera.
ParticlePass::ScreenBox ParticlePass::cover(const Camera& camera, int width, int height) {
    const Mat4 m = camera.view_projection();
    const Transform& ct = camera.transform();
    const Vec3 right = ct.right(), up = ct.up();
    const float reach = 0.5f / std::cos(pi / 8);
    auto texel = [](float ndc, int size) { return (std::clamp(ndc, -1.0f, 1.0f) * 0.5f + 0.5f) * float(size); };
    ScreenBox box{width, height, 0, 0};
    fill_ = 0;
    squares_.clear();
    auto mark = [&](int x0, int y0, int x1, int y1) {
        x0 = std::max(x0, 0), y0 = std::max(y0, 0), x1 = std::min(x1, width), y1 = std::min(y1, height);
        if (x1 <= x0 || y1 <= y0) return;
        box = {std::min(box.x0, x0), std::min(box.y0, y0), std::max(box.x1, x1), std::max(box.y1, y1)};
        squares_.push_back({x0, y0, x1, y1});
    };
    for (const auto* list : {&alpha_, &additive_})
        for (const Sprite& s : *list) {
            const Vec3 c{s.position[0], s.position[1], s.position[2]};
            float x0 = 1, y0 = 1, x1 = -1, y1 = -1;
            bool behind = false;
            for (const float dx : {-1.0f, 1.0f})
                for (const float dy : {-1.0f, 1.0f}) {
                    const Vec3 p = c + (right * dx + up * dy) * (reach * s.size);
                    const float w = m.at(3, 0) * p.x + m.at(3, 1) * p.y + m.at(3, 2) * p.z + m.at(3, 3);
                    if (!(w > 1e-4f)) behind = true;
                    const float x = (m.at(0, 0) * p.x + m.at(0, 1) * p.y + m.at(0, 2) * p.z + m.at(0, 3)) / w;
                    const float y = (m.at(1, 0) * p.x + m.at(1, 1) * p.y + m.at(1, 2) * p.z + m.at(1, 3)) / w;
                    x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
                }
            // One reaching behind the camera is smoke right at it, over all of the screen.
            fill_ += behind ? float(width) * float(height)
                            : (texel(x1, width) - texel(x0, width)) * (texel(y1, height) - texel(y0, height));
            if (behind) mark(0, 0, width, height);
            else mark(int(std::floor(texel(x0, width))), int(std::floor(texel(y0, height))),
                      int(std::ceil(texel(x1, width))), int(std::ceil(texel(y1, height))));
        }
    return box;
}

// The composite's triangles over the tiles of a target of this size that the sprites' squares
// reach. The tiles are the rasteriser's own (64 pixels of the screen), so the composite shades
// nothing the particles leave alone.
void ParticlePass::make_composite_quads(int width, int height) {
    constexpr int tile = 32;
    const int across = (width + tile - 1) / tile, down = (height + tile - 1) / tile;
    tiles_.assign(std::size_t(across) * std::size_t(down), 0);
    for (const ScreenBox& b : squares_) {
        // A texel more all round in the tiles: the filtered composite reads a texel beyond.
        const int tx0 = std::max(b.x0 - 1, 0) / tile, tx1 = std::min(b.x1, width - 1) / tile;
        const int ty0 = std::max(b.y0 - 1, 0) / tile, ty1 = std::min(b.y1, height - 1) / tile;
        for (int ty = ty0; ty <= ty1; ++ty)
            for (int tx = tx0; tx <= tx1; ++tx) tiles_[std::size_t(ty * across + tx)] = 1;
    }
    // One quad for each run of marked tiles along a row.
    quads_.clear();
    for (int ty = 0; ty < down; ++ty)
        for (int tx = 0; tx < across;) {
            if (!tiles_[std::size_t(ty * across + tx)]) {
                ++tx;
                continue;
            }
            const int run = tx;
            while (tx < across && tiles_[std::size_t(ty * across + tx)]) ++tx;
            const float u0 = float(run * tile) / float(width), u1 = std::min(float(tx * tile) / float(width), 1.0f);
            const float v0 = float(ty * tile) / float(height), v1 = std::min(float((ty + 1) * tile) / float(height), 1.0f);
            quads_.insert(quads_.end(), {u0, v0, u1, v0, u1, v1, u0, v0, u1, v1, u0, v1});
        }
}

void ParticlePass::flush(std::vector<Sprite>& sprites, bool additive, RenderStats& stats) {
    if (sprites.empty()) return;
    glUniform1f(hides_, additive ? 0.0f : 1.0f);
    glBindBuffer(GL_ARRAY_BUFFER, instances_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(sprites.size() * sizeof(Sprite)), sprites.data(), GL_STREAM_DRAW);
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, octagon_points, GLsizei(sprites.size()));
    ++stats.draw_calls;
    stats.particles += int(sprites.size());
}

}  // namespace platform::render::detail
