// Sections: shaders · set-up · gathering · shadow fitting · drawing.
#include "platform/render/scene_pass.hpp"

#include <algorithm>
#include <cmath>

#include "platform/math/helpers.hpp"
#include "platform/render/camera.hpp"
#include "platform/render/gl_framebuffer.hpp"
#include "platform/render/gl_program.hpp"
#include "platform/render/gl_texture.hpp"
#include "platform/render/light.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/render/render_quality.hpp"
#include "platform/render/renderer.hpp"
#include "platform/render/scene_shaders.hpp"
#include "platform/runtime/engine.hpp"
#include "platform/ui/gizmos.hpp"

namespace platform::render::detail {

namespace {

// How far behind the shadowed region (towards the light) casters are still caught.
constexpr float shadow_caster_reach = 40.0f;

struct Plane {
    Vec3 normal;
    float d;
};

// The six planes bounding a view-projection's frustum, pointing inwards.
std::array<Plane, 6> frustum_planes(const Mat4& vp) {
    std::array<Plane, 6> planes;
    auto row = [&](int r) { return Vec4{vp.at(r, 0), vp.at(r, 1), vp.at(r, 2), vp.at(r, 3)}; };
    const Vec4 r3 = row(3);
    int i = 0;
    for (int r = 0; r < 3; ++r) {
        for (float s : {1.0f, -1.0f}) {
            const Vec4 p = r3 + row(r) * s;
            const float len = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
            planes[std::size_t(i++)] = {Vec3{p.x, p.y, p.z} / len, p.w / len};
        }
    }
    return planes;
}

bool sphere_visible(const std::array<Plane, 6>& planes, Vec3 centre, float radius) {
    for (const Plane& p : planes)
        if (dot(p.normal, centre) + p.d < -radius) return false;
    return true;
}

// A plane's face (its local up) in the world.
Vec3 plane_face(const float (&model)[16]) { return {model[4], model[5], model[6]}; }

Mat4 to_mat4(const float (&model)[16]) {
    Mat4 m;
    std::copy(std::begin(model), std::end(model), m.m);
    return m;
}

// The texels of a shadow map of `size` that the casters' boxes can reach, with two to spare: a
// rectangle for each caster, merged where they overlap enough that one around them costs no
// more, so casters far apart (a jet overhead, a gun across the field) leave the map between
// them alone. Past a few dozen, one rectangle around them all.
std::vector<TexelRect> texels_covered(const Mat4& light_view_projection, std::span<const CasterBox> casters,
                                      int size) {
    std::vector<PlaneRect> rects;  // in the map's -1 … 1, x and y
    for (const CasterBox& caster : casters) {
        PlaneRect r{1, 1, -1, -1};
        for (const Vec3& corner : caster.corners) {
            const Vec3 p = light_view_projection.transform_point(corner);
            r = merged(r, {p.x, p.y, p.x, p.y});
        }
        if (r.max_x > -1 && r.min_x < 1 && r.max_z > -1 && r.min_z < 1) rects.push_back(r);
    }
    merge_overlapping(rects);
    constexpr std::size_t most_rects = 32;
    if (rects.size() > most_rects) {
        for (std::size_t i = 1; i < rects.size(); ++i) rects[0] = merged(rects[0], rects[i]);
        rects.resize(1);
    }
    auto texel = [size](float ndc, float spare) {
        return int(clamp(std::floor((ndc * 0.5f + 0.5f) * float(size)) + spare, 0.0f, float(size)));
    };
    std::vector<TexelRect> texels;
    for (const PlaneRect& r : rects)
        texels.push_back({texel(r.min_x, -2), texel(r.min_z, -2), texel(r.max_x, 3), texel(r.max_z, 3)});
    return texels;
}

// A box far thinner than it is wide and long (a floor, a road, water) is ground, like a plane:
// its sides, a few centimetres at most, are drawn without shadows when it is.
bool is_slab(const float (&model)[16]) {
    const float x = length(Vec3{model[0], model[1], model[2]}), y = length(Vec3{model[4], model[5], model[6]}),
                z = length(Vec3{model[8], model[9], model[10]});
    constexpr float thickest = 0.05f;  // metres
    return y > 0 && y <= thickest && y <= 0.05f * std::min(x, z);
}

// A flat ground's face towards the light, as a plane mesh's model matrix: a plane is its own;
// a slab's is its top (or bottom, if that is the lit one), the plane mesh's 10 m shrunk to the
// unit box.
Mat4 lit_face(MeshKind kind, const float (&model)[16], Vec3 to_light) {
    const Mat4 m = to_mat4(model);
    if (kind == MeshKind::plane) return m;
    const float side = dot(Vec3{model[4], model[5], model[6]}, to_light) >= 0 ? 1.0f : -1.0f;
    constexpr float to_unit_box = 0.5f / plane_half_extent;
    Mat4 face;
    face.at(0, 0) = to_unit_box;
    face.at(1, 1) = side;
    face.at(2, 2) = to_unit_box;
    face.at(1, 3) = 0.5f * side;
    return m * face;
}

// Left-handed orthographic projection: view x, y within ±half, view z 0 … depth to -1 … 1.
Mat4 orthographic(float half, float depth) {
    Mat4 out;
    out.at(0, 0) = 1.0f / half;
    out.at(1, 1) = 1.0f / half;
    out.at(2, 2) = 2.0f / depth;
    out.at(2, 3) = -1.0f;
    return out;
}

// Scene colours are authored in sRGB; the shaders light in linear light.
float to_linear(float c) {
    c = clamp01(c);
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}
Color to_linear(Color c) { return {to_linear(c.r), to_linear(c.g), to_linear(c.b), c.a}; }

void set_color(float* out, Color c) {
    c = to_linear(c);
    out[0] = c.r;
    out[1] = c.g;
    out[2] = c.b;
    out[3] = c.a;
}

}  // namespace

// ---- set-up -------------------------------------------------------------------------------------

ScenePass::ScenePass() {
    depth_program_ = build_program("shadow depth", depth_vertex_source, depth_fragment_source);
    sky_program_ = build_program("sky", sky_vertex_source, sky_fragment_source().c_str());
    glGenVertexArrays(1, &sky_vao_);
    sky_uniforms_.inverse_view_projection = glGetUniformLocation(sky_program_, "u_inverse_view_projection");
    sky_uniforms_.sky_top = glGetUniformLocation(sky_program_, "u_sky_top");
    sky_uniforms_.sky_horizon = glGetUniformLocation(sky_program_, "u_sky_horizon");
    sky_uniforms_.to_light = glGetUniformLocation(sky_program_, "u_to_light");
    sky_uniforms_.sun_color = glGetUniformLocation(sky_program_, "u_sun_color");
    // The plainest lit program now, so a shader that does not build fails here rather than mid-frame.
    lit_program(0, false, 1, false);
    depth_light_view_projection_ = glGetUniformLocation(depth_program_, "u_light_view_projection");

    for (int k = 0; k < mesh_kind_count; ++k) {
        const MeshData& mesh = mesh_data(static_cast<MeshKind>(k));
        KindBuffers& b = kinds_[std::size_t(k)];
        glGenVertexArrays(1, &b.vao);
        glBindVertexArray(b.vao);
        glGenBuffers(1, &b.vertices);
        glBindBuffer(GL_ARRAY_BUFFER, b.vertices);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(mesh.vertices.size() * sizeof(MeshVertex)), mesh.vertices.data(),
                     GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
        glGenBuffers(1, &b.indices);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.indices);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(mesh.indices.size() * sizeof(std::uint16_t)),
                     mesh.indices.data(), GL_STATIC_DRAW);
        b.index_count = GLsizei(mesh.indices.size());

        glGenBuffers(1, &b.instances);
        glBindBuffer(GL_ARRAY_BUFFER, b.instances);
        for (int column = 0; column < 4; ++column) {
            glEnableVertexAttribArray(GLuint(2 + column));
            glVertexAttribPointer(GLuint(2 + column), 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                                  reinterpret_cast<const void*>(sizeof(float) * 4 * std::size_t(column)));
            glVertexAttribDivisor(GLuint(2 + column), 1);
        }
        glEnableVertexAttribArray(6);
        glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                              reinterpret_cast<const void*>(offsetof(Instance, color)));
        glVertexAttribDivisor(6, 1);
    }
    glBindVertexArray(0);

    make_shadow_map(quality_profile(render_quality()).shadow_map_size);
}

// (Re)made when the quality asks for another size.
void ScenePass::make_shadow_map(int size) {
    shadow_map_size_ = size;
    shadow_drawn_ = {{0, 0, size, size}};  // new storage holds anything
    if (!shadow_texture_) glGenTextures(1, &shadow_texture_);
    glBindTexture(GL_TEXTURE_2D, shadow_texture_);
    // Sixteen bits of depth are steps of a few millimetres over the light's reach, well within the
    // shadow bias, and half the memory the software rasteriser writes and reads of a 24-bit map.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, nullptr);
    // Filtered comparisons: each lookup blends the four nearest texels' results, so shadow
    // edges are soft rather than stair-stepped.
    set_linear_clamped(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    if (!shadow_framebuffer_) glGenFramebuffers(1, &shadow_framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, shadow_framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadow_texture_, 0);
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        throw RenderError("the shadow map framebuffer is not complete");
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

ScenePass::~ScenePass() {
    for (KindBuffers& b : kinds_) {
        glDeleteBuffers(1, &b.vertices);
        glDeleteBuffers(1, &b.indices);
        glDeleteBuffers(1, &b.instances);
        glDeleteVertexArrays(1, &b.vao);
    }
    glDeleteFramebuffers(1, &shadow_framebuffer_);
    glDeleteTextures(1, &shadow_texture_);
    for (auto& [key, lit] : lit_programs_) glDeleteProgram(lit.program);
    glDeleteProgram(depth_program_);
    glDeleteProgram(sky_program_);
    glDeleteVertexArrays(1, &sky_vao_);
}

const ScenePass::LitProgram& ScenePass::lit_program(int surface, bool receive, int shadow_taps, bool detail) {
    // Settings that make no difference are left out of the key, so they share a program.
    if (!detail) surface = 0;
    if (!receive) shadow_taps = 1;
    shadow_taps = shadow_taps >= 4 ? 4 : shadow_taps > 1 ? 2 : 1;
    const int key = surface * 100 + (receive ? 10 : 0) + shadow_taps + (detail ? 1000 : 0);
    if (const auto found = lit_programs_.find(key); found != lit_programs_.end()) return found->second;
    LitProgram lit;
    const std::string fragment = lit_fragment_source_for(surface, receive, shadow_taps, detail);
    lit.program = build_program("lit", lit_vertex_source().c_str(), fragment.c_str());
    auto at = [&](const char* name) { return glGetUniformLocation(lit.program, name); };
    lit.view_projection = at("u_view_projection");
    lit.light_view_projection = at("u_light_view_projection");
    lit.to_light = at("u_to_light");
    lit.light_color = at("u_light_color");
    lit.ambient_sky = at("u_ambient_sky");
    lit.ambient_ground = at("u_ambient_ground");
    lit.eye = at("u_eye");
    lit.fog_color = at("u_fog_color");
    lit.fog_range = at("u_fog_range");
    lit.shadow_strength = at("u_shadow_strength");
    lit.shadow_texel = at("u_shadow_texel");
    lit.shadow_map = at("u_shadow_map");
    return lit_programs_.emplace(key, lit).first->second;
}

// ---- gathering ----------------------------------------------------------------------------------

// One walk down the active part of the hierarchy finds every camera, mesh, light and render
// setting of the frame, in hierarchy order.
void ScenePass::find_parts(const GameObject& object) {
    if (!object.active_in_hierarchy()) return;  // and neither is anything below it
    for (const auto& c : object.components()) {
        Component* component = c.get();
        if (auto* r = component_as<MeshRenderer>(component)) {
            if (r->enabled()) meshes_.push_back(r);
        } else if (auto* camera = component_as<Camera>(component)) {
            if (camera->enabled()) cameras_.push_back(camera);
        } else if (auto* l = component_as<Light>(component)) {
            if (!light_ && l->enabled()) light_ = l;
        } else if (auto* s = component_as<RenderSettings>(component)) {
            if (!settings_ && s->enabled()) settings_ = s;
        }
    }
    for (const auto& child : object.children()) find_parts(*child);
}

void ScenePass::gather(Engine& engine) {
    for (auto& list : items_) list.clear();
    for (MeshRenderer* r : meshes_) {
        const Transform& t = r->transform();
        const Mat4& m = t.local_to_world();
        Item item{};
        std::copy(std::begin(m.m), std::end(m.m), item.instance.model);
        set_color(item.instance.color, r->color);
        item.receives = r->receive_shadows;
        item.surface = static_cast<int>(r->surface);
        item.centre = {m.m[12], m.m[13], m.m[14]};
        const float sx = length(Vec3{m.m[0], m.m[1], m.m[2]}), sy = length(Vec3{m.m[4], m.m[5], m.m[6]}),
                    sz = length(Vec3{m.m[8], m.m[9], m.m[10]});
        item.radius = mesh_bounding_radius(r->mesh) * std::max({sx, sy, sz});
        item.casts = r->cast_shadows;
        items_[static_cast<std::size_t>(r->mesh)].push_back(item);
    }
    // Marker spheres of a development build, lit like the scene but casting and taking no shadow.
    if (engine.services().is_development_build()) {
        for (const ui::GizmoSphere& s : ui::gizmos::collect(engine).spheres) {
            if (!s.solid || !(s.radius > 0)) continue;
            Item item{};
            const float d = 2 * s.radius;  // the unit sphere is 1 across
            const float model[16] = {d, 0, 0, 0, 0, d, 0, 0, 0, 0, d, 0, s.center.x, s.center.y, s.center.z, 1};
            std::copy(std::begin(model), std::end(model), item.instance.model);
            set_color(item.instance.color, s.color);
            item.centre = s.center;
            item.radius = s.radius;
            item.casts = false;
            items_[static_cast<std::size_t>(MeshKind::sphere)].push_back(item);
        }
    }

    // The first enabled light; without one the scene still gets a plain key light so it reads.
    const Light* light = light_;
    const RenderSettings* settings = settings_;
    if (light) {
        light_direction_ = normalized(light->transform().forward());
        const float i = std::max(light->intensity, 0.0f);
        const Color c = to_linear(light->color);
        light_color_ = {c.r * i, c.g * i, c.b * i, 1};
        shadows_ = light->shadows && light->shadow_strength > 0;
        shadow_strength_ = clamp01(light->shadow_strength);
        shadow_distance_ = std::max(light->shadow_distance, 1.0f);
        ambient_ = light->ambient;
    } else {
        light_direction_ = normalized(Quat::euler(50, -30, 0) * Vec3::forward());
        light_color_ = to_linear(Color{1.0f, 0.96f, 0.88f, 1});
        shadows_ = false;
        ambient_ = Light{}.ambient;
    }
    ambient_ = to_linear(ambient_);
    // Without settings the bounce from the ground is the ambient light, a little warmer and dimmer.
    ambient_ground_ = {ambient_.r * 0.9f, ambient_.g * 0.8f, ambient_.b * 0.65f, 1};
    sky_ = false;
    fog_start_ = fog_end_ = 0;
    if (settings) {
        const float i = std::max(settings->ambient_intensity, 0.0f);
        const Color sky = to_linear(settings->ambient_light), ground = to_linear(settings->ground_light);
        ambient_ = {sky.r * i, sky.g * i, sky.b * i, 1};
        ambient_ground_ = {ground.r * i, ground.g * i, ground.b * i, 1};
        sky_ = settings->sky;
        sky_top_ = to_linear(settings->sky_top);
        sky_horizon_ = to_linear(settings->sky_horizon);
        if (settings->fog_end > settings->fog_start && settings->fog_end > 0) {
            fog_start_ = std::max(settings->fog_start, 0.0f);
            fog_end_ = settings->fog_end;
        }
    }
    if (is_zero(light_direction_)) light_direction_ = {0, -1, 0};
}

int ScenePass::upload(MeshKind kind, std::span<const Item* const> items) {
    staging_.clear();
    for (const Item* item : items) staging_.push_back(item->instance);
    return upload_staging(kind);
}

int ScenePass::upload_staging(MeshKind kind) {
    if (staging_.empty()) return 0;
    glBindBuffer(GL_ARRAY_BUFFER, kinds_[static_cast<std::size_t>(kind)].instances);
    // Fresh storage every time, so the driver never waits for the previous draw to finish.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(staging_.size() * sizeof(Instance)), staging_.data(), GL_STREAM_DRAW);
    return int(staging_.size());
}

// ---- drawing ------------------------------------------------------------------------------------

void ScenePass::draw(Engine& engine, GLuint target, int width, int height, Vec2 screen, SceneRows rows,
                     RenderStats& stats) {
    rows_ = rows;
    meshes_.clear();
    cameras_.clear();
    light_ = nullptr;
    settings_ = nullptr;
    for (const auto& root : engine.roots()) find_parts(*root);
    std::vector<Camera*>& cameras = cameras_;
    std::stable_sort(cameras.begin(), cameras.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    // Every camera draws the whole target, so one that clears it paints over all cameras of a
    // lower depth: those are not drawn at all (a backdrop camera left on costs nothing while
    // the game's own camera is on).
    const auto top_clear = std::find_if(cameras.rbegin(), cameras.rend(),
                                        [](Camera* c) { return c->clear_flags == ClearFlags::solid_color; });
    if (top_clear != cameras.rend()) {
        const float floor_depth = (*top_clear)->depth;
        std::erase_if(cameras, [floor_depth](Camera* c) { return c->depth < floor_depth; });
    }

    target_has_stencil_ = has_stencil(depth_format_of(target));  // and binds it
    glViewport(0, 0, width, height);
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    // Black behind everything, unless the first camera paints the whole view anyway (a clear
    // costs a good part of a frame in software).
    if (cameras.empty() || cameras.front()->clear_flags != ClearFlags::solid_color) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    }
    if (cameras.empty()) return;

    gather(engine);
    for (Camera* camera : cameras) {
        camera->set_pixel_size(screen);
        draw_camera(*camera, target, width, height, stats);
    }
}

void ScenePass::draw_camera(Camera& camera, GLuint target, int width, int height, RenderStats& stats) {
    const Mat4 view_projection = camera.view_projection();
    const auto planes = frustum_planes(view_projection);
    const QualityProfile quality = quality_profile(render_quality());
    if (quality.shadow_map_size != shadow_map_size_) make_shadow_map(quality.shadow_map_size);

    // Shadows cover the part of the view nearer than the shadow distance: a light-space box
    // around that slice's bounding sphere, reaching back towards the light for tall casters.
    Mat4 light_view_projection = Mat4::identity();
    const bool shadows = shadows_;
    float shadow_fit_radius = 0;
    if (shadows) {
        const float near = std::max(camera.near_clip_plane, 0.001f);
        const float far = std::min(camera.far_clip_plane, shadow_distance_);
        const float tan_y = std::tan(clamp(camera.field_of_view, 1.0f, 179.0f) * deg2rad * 0.5f);
        const float tan_x = tan_y * camera.aspect();
        const float mid = (near + far) * 0.5f;
        const Vec3 corner_far{far * tan_x, far * tan_y, far};
        const float radius = std::max(distance(corner_far, Vec3{0, 0, mid}), 1.0f);
        shadow_fit_radius = radius;
        const Transform& ct = camera.transform();
        Vec3 centre = ct.position() + ct.forward() * mid;

        const Vec3 up = std::abs(light_direction_.y) > 0.99f ? Vec3::forward() : Vec3::up();
        // Snap the centre to whole shadow-map texels in light space, so shadow edges hold still
        // while the camera moves.
        const Mat4 light_rotation = Mat4::look_at({0, 0, 0}, light_direction_, up);
        const float texel = 2 * radius / float(shadow_map_size_);
        Vec3 lc = light_rotation.transform_point(centre);
        lc.x = std::floor(lc.x / texel) * texel;
        lc.y = std::floor(lc.y / texel) * texel;
        centre = light_rotation.inverse().transform_point(lc);

        const Vec3 eye = centre - light_direction_ * (radius + shadow_caster_reach);
        const Mat4 light_view = Mat4::look_at(eye, centre, up);
        const float depth = 2 * radius + shadow_caster_reach;
        light_view_projection = orthographic(radius, depth) * light_view;

        glBindFramebuffer(GL_FRAMEBUFFER, shadow_framebuffer_);
        glViewport(0, 0, shadow_map_size_, shadow_map_size_);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glDepthMask(GL_TRUE);
        // Only the parts of the map the last frame drew into need clearing: the rest still holds
        // the far depth. A whole 2048² clear is a good part of a frame in software, and a part
        // of one is drawn over pixel by pixel, so the parts are kept to the casters' own.
        glEnable(GL_SCISSOR_TEST);
        for (const TexelRect& r : shadow_drawn_)
            if (r.x1 > r.x0 && r.y1 > r.y0) {
                glScissor(r.x0, r.y0, r.x1 - r.x0, r.y1 - r.y0);
                glClear(GL_DEPTH_BUFFER_BIT);
            }
        glDisable(GL_SCISSOR_TEST);
        glCullFace(GL_BACK);
        glFrontFace(GL_CW);  // as the camera sees them: the light's view is built the same way
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(1.5f, 3.0f);
        glUseProgram(depth_program_);
        glUniformMatrix4fv(depth_light_view_projection_, 1, GL_FALSE, light_view_projection.m);
        const auto light_planes = frustum_planes(light_view_projection);
        // A plane is a sheet without thickness: with its face to the light it shadows only what
        // lies beneath it, and a ground has nothing beneath it, yet drawn into the shadow map it
        // fills the whole map (a few milliseconds of a frame in the software rasteriser). So a
        // sheet facing the light casts only while some other mesh taking shadows has its centre
        // beneath it.
        auto casts_onto_something = [&](const Item& sheet) {
            const Vec3 face = plane_face(sheet.instance.model);
            if (dot(face, light_direction_) >= 0) return true;
            for (int other = 0; other < mesh_kind_count; ++other) {
                if (other == int(MeshKind::plane)) continue;
                for (const Item& item : items_[std::size_t(other)])
                    if (item.receives && dot(face, item.centre - sheet.centre) < 0) return true;
            }
            return false;
        };
        std::vector<const Item*>& casters = picked_;
        casters_.clear();
        for (int k = 0; k < mesh_kind_count; ++k) {
            casters.clear();
            const MeshBounds& bounds = mesh_bounds(static_cast<MeshKind>(k));
            for (const Item& item : items_[std::size_t(k)])
                if (item.casts && sphere_visible(light_planes, item.centre, item.radius) &&
                    (k != int(MeshKind::plane) || casts_onto_something(item))) {
                    casters.push_back(&item);
                    casters_.push_back(caster_box(to_mat4(item.instance.model), bounds.min, bounds.max, &item));
                }
            const int count = upload(static_cast<MeshKind>(k), casters);
            if (!count) continue;
            // Only the faces towards the light: the nearest surface of a closed mesh is always
            // one of them, so the map comes out the same for half the triangles. A plane is a
            // sheet, seen from either side.
            if (k == int(MeshKind::plane)) glDisable(GL_CULL_FACE);
            else glEnable(GL_CULL_FACE);
            glBindVertexArray(kinds_[std::size_t(k)].vao);
            glDrawElementsInstanced(GL_TRIANGLES, kinds_[std::size_t(k)].index_count, GL_UNSIGNED_SHORT, nullptr, count);
            ++stats.draw_calls;
            stats.triangles += count * kinds_[std::size_t(k)].index_count / 3;
        }
        glDisable(GL_POLYGON_OFFSET_FILL);
        glDisable(GL_CULL_FACE);
        shadow_drawn_ = texels_covered(light_view_projection, casters_, shadow_map_size_);
        glBindFramebuffer(GL_FRAMEBUFFER, target);
        glViewport(0, 0, width, height);
    }

    switch (camera.clear_flags) {
        case ClearFlags::solid_color: {
            const Color c = camera.clear_color;
            glClearColor(c.r, c.g, c.b, 1);
            glDepthMask(GL_TRUE);
            // The sky paints every pixel the meshes leave.
            glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT | (sky_ ? 0 : GL_COLOR_BUFFER_BIT));
            break;
        }
        case ClearFlags::depth_only:
            glDepthMask(GL_TRUE);
            glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
            break;
        case ClearFlags::nothing: break;
    }

    // Clears go first and whole: the software rasteriser clears a whole target in its tiles,
    // but a part of one only by drawing over it.
    rows_.scissor(width);  // until the camera is drawn
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    // Meshes are wound outward in a left-handed world, which shows clockwise on screen.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    // The frame's light, fog and view go into each lit program as a draw first uses it.
    const Vec3 to_light = -light_direction_;
    const Vec3 eye = camera.transform().position(), forward = camera.transform().forward();
    GLuint bound_program = 0;
    auto use_lit = [&](int surface, bool receive) {
        const LitProgram& lit = lit_program(surface, shadows && receive, quality.shadow_taps, quality.surface_detail);
        if (lit.program == bound_program) return;
        bound_program = lit.program;
        glUseProgram(lit.program);
        glUniformMatrix4fv(lit.view_projection, 1, GL_FALSE, view_projection.m);
        glUniformMatrix4fv(lit.light_view_projection, 1, GL_FALSE, light_view_projection.m);
        glUniform3f(lit.to_light, to_light.x, to_light.y, to_light.z);
        glUniform3f(lit.light_color, light_color_.r, light_color_.g, light_color_.b);
        glUniform3f(lit.ambient_sky, ambient_.r, ambient_.g, ambient_.b);
        glUniform3f(lit.ambient_ground, ambient_ground_.r, ambient_ground_.g, ambient_ground_.b);
        glUniform3f(lit.eye, eye.x, eye.y, eye.z);
        glUniform3f(lit.fog_color, sky_horizon_.r, sky_horizon_.g, sky_horizon_.b);
        // Without fog the range starts beyond anything drawn.
        glUniform2f(lit.fog_range, fog_end_ > 0 ? fog_start_ : 1e30f, fog_end_ > 0 ? fog_end_ : 2e30f);
        glUniform1f(lit.shadow_strength, shadow_strength_);
        glUniform1f(lit.shadow_texel, 0.5f / float(shadow_map_size_));
        glUniform1i(lit.shadow_map, 0);
    };
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, shadow_texture_);

    // Large occluders first, the ground last, and near to far within a kind, so hidden pixels
    // fail the depth test before they are shaded.
    constexpr MeshKind order[] = {MeshKind::box,     MeshKind::rounded_box, MeshKind::wedge,
                                  MeshKind::cylinder, MeshKind::rounded_cylinder, MeshKind::capsule,
                                  MeshKind::sphere,  MeshKind::cone,     MeshKind::plane};
    static_assert(std::size(order) == mesh_kind_count, "every mesh kind is drawn");

    // Where shadows can fall on the flat grounds in view, which everywhere else are drawn plainly
    // lit. Each such ground's parts go first and mark the stencil with the ground's own number;
    // the whole ground after them leaves the pixels so marked. Depth still sorts grounds lying
    // one over another (a road on a floor): a part hidden by a nearer ground marks nothing.
    for (MeshKind kind : {MeshKind::box, MeshKind::plane})
        for (Item& item : items_[std::size_t(kind)]) item.shadow_parts = false;
    ground_parts_.clear();
    part_instances_.clear();
    if (shadows && target_has_stencil_) {
        // The soft edge reaches two texels past a caster's outline in the map; one more for the
        // texels its outline only partly covers.
        const float margin = 3 * 2 * shadow_fit_radius / float(shadow_map_size_);
        for (MeshKind kind : {MeshKind::box, MeshKind::plane})
            for (Item& item : items_[std::size_t(kind)])
                if (item.receives && (kind == MeshKind::plane || is_slab(item.instance.model)) &&
                    sphere_visible(planes, item.centre, item.radius))
                    find_ground_parts(kind, item, margin);
    }
    auto draw_ground_parts = [&] {
        if (ground_parts_.empty()) return;
        if (camera.clear_flags == ClearFlags::nothing) glClear(GL_STENCIL_BUFFER_BIT);  // a camera before left marks
        const KindBuffers& plane = kinds_[std::size_t(MeshKind::plane)];
        glEnable(GL_STENCIL_TEST);
        int number = 0;
        for (const GroundParts& g : ground_parts_) {
            ++number;  // up to 255: find_ground_parts stops there
            glStencilMask(0xFF);
            glStencilFunc(GL_ALWAYS, number, 0xFF);
            glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
            staging_.assign(part_instances_.begin() + std::ptrdiff_t(g.first),
                            part_instances_.begin() + std::ptrdiff_t(g.first + g.count));
            glBindVertexArray(plane.vao);
            glDisable(GL_CULL_FACE);
            if (const int count = upload_staging(MeshKind::plane)) {
                use_lit(g.ground->surface, true);
                glDrawElementsInstanced(GL_TRIANGLES, plane.index_count, GL_UNSIGNED_SHORT, nullptr, count);
                ++stats.draw_calls;
                stats.triangles += count * plane.index_count / 3;
            }
            glStencilMask(0);
            glStencilFunc(GL_NOTEQUAL, number, 0xFF);
            const KindBuffers& whole = kinds_[std::size_t(g.kind)];
            if (g.kind != MeshKind::plane) glEnable(GL_CULL_FACE);
            glBindVertexArray(whole.vao);
            const Item* const ground[] = {g.ground};
            upload(g.kind, ground);
            use_lit(g.ground->surface, false);
            glDrawElementsInstanced(GL_TRIANGLES, whole.index_count, GL_UNSIGNED_SHORT, nullptr, 1);
            ++stats.draw_calls;
            ++stats.meshes_drawn;
            stats.triangles += whole.index_count / 3;
        }
        glStencilMask(0xFF);
        glDisable(GL_STENCIL_TEST);
        glEnable(GL_CULL_FACE);
    };

    // One draw per surface and shadow flag (see the shader), near to far within each.
    auto group = [](const Item* item) { return item->surface * 2 + int(item->receives); };
    auto draw_items = [&](MeshKind kind, std::vector<const Item*>& items) {
        std::sort(items.begin(), items.end(), [&](const Item* a, const Item* b) {
            if (group(a) != group(b)) return group(a) < group(b);
            return dot(a->centre - eye, forward) - a->radius < dot(b->centre - eye, forward) - b->radius;
        });
        if (items.empty()) return;
        const KindBuffers& buffers = kinds_[std::size_t(kind)];
        // A flat plane is seen from below too (terrain edges, ramps).
        if (kind == MeshKind::plane) glDisable(GL_CULL_FACE);
        glBindVertexArray(buffers.vao);
        for (auto first = items.begin(); first != items.end();) {
            const int key = group(*first);
            const auto last = std::find_if(first, items.end(), [&](const Item* i) { return group(i) != key; });
            const int count = upload(kind, std::span<const Item* const>(&*first, std::size_t(last - first)));
            use_lit(key / 2, key % 2 != 0);
            glDrawElementsInstanced(GL_TRIANGLES, buffers.index_count, GL_UNSIGNED_SHORT, nullptr, count);
            ++stats.draw_calls;
            stats.meshes_drawn += count;
            stats.triangles += count * buffers.index_count / 3;
            first = last;
        }
        if (kind == MeshKind::plane) glEnable(GL_CULL_FACE);
    };

    std::vector<const Item*>& visible = picked_;
    for (MeshKind kind : order) {
        // The grounds drawn round their shadows' parts go last of all.
        if (kind == MeshKind::plane) draw_ground_parts();
        visible.clear();
        for (const Item& item : items_[static_cast<std::size_t>(kind)]) {
            if (!sphere_visible(planes, item.centre, item.radius)) ++stats.meshes_culled;
            else if (!item.shadow_parts) visible.push_back(&item);
        }
        draw_items(kind, visible);
    }
    glBindVertexArray(0);
    glDisable(GL_CULL_FACE);
    if (sky_ && camera.clear_flags == ClearFlags::solid_color) draw_sky(view_projection);
    scissor_off();
}

void ScenePass::find_ground_parts(MeshKind kind, Item& ground, float margin) {
    if (ground_parts_.size() >= 255) return;  // as many as the stencil can tell apart; the rest as before
    const Mat4 face = lit_face(kind, ground.instance.model, -light_direction_);
    const auto parts = shadow_footprints(face, light_direction_, casters_, margin, &ground);
    if (parts.size() == 1 && covers_whole_plane(parts.front())) return;  // takes shadows all over
    ground.shadow_parts = true;
    ground_parts_.push_back({&ground, kind, part_instances_.size(), parts.size()});
    for (const PlaneRect& part : parts) {
        Instance instance = ground.instance;
        const Mat4 m = plane_part(face, part);
        std::copy(std::begin(m.m), std::end(m.m), instance.model);
        part_instances_.push_back(instance);
    }
}

void ScenePass::draw_sky(const Mat4& view_projection) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glUseProgram(sky_program_);
    glUniformMatrix4fv(sky_uniforms_.inverse_view_projection, 1, GL_FALSE, view_projection.inverse().m);
    glUniform3f(sky_uniforms_.sky_top, sky_top_.r, sky_top_.g, sky_top_.b);
    glUniform3f(sky_uniforms_.sky_horizon, sky_horizon_.r, sky_horizon_.g, sky_horizon_.b);
    const Vec3 to_light = -light_direction_;
    glUniform3f(sky_uniforms_.to_light, to_light.x, to_light.y, to_light.z);
    glUniform3f(sky_uniforms_.sun_color, light_color_.r, light_color_.g, light_color_.b);
    glBindVertexArray(sky_vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
}

}  // namespace platform::render::detail
