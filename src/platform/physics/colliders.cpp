/*
 * Turns collider components into Bullet shapes and tells the physics world when one appears,
 * changes or goes away. Enabling a collider attaches it to the engine's world; while it is
 * registered there, the setters go through shape_changed() to have that world rebuild it, and
 * before that they just store their value. Each build_shape() applies the object's world scale to
 * the stored sizes and leaves its result in the ShapeBuilder. The registrations at the end expose
 * the same getters and setters by name.
 */
#include <algorithm>
#include <cmath>

#include "platform/physics/collider.hpp"
#include "platform/physics/collision.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/physics/internal/world_state.hpp"
#include "platform/runtime/engine.hpp"
#include "platform/runtime/reflect.hpp"
#include "platform/services/log.hpp"

namespace platform {

// Goes through the collider handle rather than `rigidbody`, which is empty when the other side is
// static.
GameObject& Collision::game_object() const { return collider->game_object(); }
Transform& Collision::transform() const { return collider->game_object().transform(); }

// The world refers to registered colliders, so one destroyed while still registered has to leave
// it here.
Collider::~Collider() {
    if (world_) world_->detach(*this);
}

void Collider::set_center(Vec3 center) {
    center_ = center;
    shape_changed();
}

void Collider::set_is_trigger(bool trigger) {
    // Setting the same value again returns early and so costs no rebuild.
    if (trigger == is_trigger_) return;
    is_trigger_ = trigger;
    shape_changed();
}

physics::Rigidbody* Collider::attached_rigidbody() const {
    physics::Rigidbody* rb = get_component<physics::Rigidbody>();
    // A disabled Rigidbody counts as none.
    return rb && rb->enabled() ? rb : nullptr;
}

void Collider::on_enable() { physics::world(engine()).attach(*this); }

void Collider::on_disable() {
    if (world_) world_->detach(*this);
}

// Does nothing while the collider is not registered; the values stored meanwhile are read when the
// shape is next built.
void Collider::shape_changed() {
    if (world_) world_->rebuild(*this);
}

namespace physics {

namespace {
// Shapes never shrink below this, so bad sizes in scene data give a tiny shape, not a broken one.
constexpr float min_extent = 0.001f;
float largest(float a, float b) { return std::max(std::abs(a), std::abs(b)); }
// Mirrored objects have negative scale, and Bullet wants positive extents, so signs are dropped.
Vec3 absolute(Vec3 v) { return {std::abs(v.x), std::abs(v.y), std::abs(v.z)}; }
}  // namespace

void BoxCollider::set_size(Vec3 size) {
    size_ = size;
    shape_changed();
}

void BoxCollider::build_shape(detail::ShapeBuilder& out, Vec3 s) const {
    // Bullet takes half extents. A size of (2, 0, 1) at scale (1, 1, -3) becomes (1, 0, 1.5), and
    // the clamp below then raises y to 0.001.
    Vec3 half = absolute(scale(size_, s)) * 0.5f;
    half = {std::max(half.x, min_extent), std::max(half.y, min_extent), std::max(half.z, min_extent)};
    auto box = std::make_unique<btBoxShape>(detail::to_bt(half));
    // Bullet rounds boxes by a margin kept inside them; thin boxes need a thinner one.
    const float thinnest = std::min(half.x, std::min(half.y, half.z));
    if (thinnest < box->getMargin()) box->setMargin(thinnest);
    out.shape = std::move(box);
}

void SphereCollider::set_radius(float radius) {
    radius_ = radius;
    shape_changed();
}

// A sphere cannot be stretched, so the largest scale axis wins: radius 0.5 at scale (1, -3, 2)
// gives 1.5. The minimum is applied after scaling, so a zero scale still leaves a tiny sphere.
void SphereCollider::build_shape(detail::ShapeBuilder& out, Vec3 s) const {
    out.shape = std::make_unique<btSphereShape>(
        std::max(min_extent, std::abs(radius_) * std::max(largest(s.x, s.y), std::abs(s.z))));
}

void CapsuleCollider::set_radius(float radius) {
    radius_ = radius;
    shape_changed();
}
void CapsuleCollider::set_height(float height) {
    height_ = height;
    shape_changed();
}
void CapsuleCollider::set_direction(int axis) {
    // An axis outside 0 to 2 is moved to the nearest valid one, so 7 becomes 2 (z).
    direction_ = std::clamp(axis, 0, 2);
    shape_changed();
}

// Length follows the scale along the capsule's own axis, and radius the larger scale of the other
// two. Bullet wants the length of the cylinder between the caps, so both radii come off the
// height. With direction 1, radius 0.5 and height 2 at scale (1, 2, 3), the radius is 1.5, the
// height 4 and the cylinder 1. When the caps use up the whole height, the cylinder is 0 and a
// sphere remains.
void CapsuleCollider::build_shape(detail::ShapeBuilder& out, Vec3 s) const {
    float radius = std::max(min_extent, std::abs(radius_));
    float height = std::abs(height_);
    switch (direction_) {
        case 0:
            radius *= largest(s.y, s.z);
            height *= std::abs(s.x);
            out.shape = std::make_unique<btCapsuleShapeX>(radius, std::max(0.0f, height - 2 * radius));
            break;
        case 2:
            radius *= largest(s.x, s.y);
            height *= std::abs(s.z);
            out.shape = std::make_unique<btCapsuleShapeZ>(radius, std::max(0.0f, height - 2 * radius));
            break;
        default:
            radius *= largest(s.x, s.z);
            height *= std::abs(s.y);
            out.shape = std::make_unique<btCapsuleShape>(radius, std::max(0.0f, height - 2 * radius));
            break;
    }
}

void MeshCollider::set_source(MeshSource source) {
    source_ = source;
    shape_changed();
}
void MeshCollider::set_vertices(std::vector<Vec3> vertices) {
    vertices_ = std::move(vertices);
    shape_changed();
}
void MeshCollider::set_size(Vec3 size) {
    size_ = size;
    shape_changed();
}
void MeshCollider::set_convex(bool convex) {
    convex_ = convex;
    shape_changed();
}

std::vector<Vec3> MeshCollider::triangles() const {
    const Vec3 h = size_ * 0.5f;
    switch (source_) {
        case MeshSource::plane:
            // Two triangles sharing a diagonal; size_.y plays no part.
            return {{-h.x, 0, -h.z}, {-h.x, 0, h.z}, {h.x, 0, h.z}, {-h.x, 0, -h.z}, {h.x, 0, h.z}, {h.x, 0, -h.z}};
        case MeshSource::box: {
            std::vector<Vec3> out;
            // Two triangles per face; each face given by its normal axis and sign.
            for (int axis = 0; axis < 3; ++axis)
                for (float sign : {-1.0f, 1.0f}) {
                    Vec3 c[4];
                    // The corners run round the face as (u, v) = (-1, -1), (1, -1), (1, 1), (-1,
                    // 1), so 0-1-2 and 0-2-3 split it along one diagonal. For size (2, 4, 6), axis
                    // 1 and sign 1, corner 0 is (-1, 2, -3).
                    for (int k = 0; k < 4; ++k) {
                        const float u = (k == 1 || k == 2) ? 1.0f : -1.0f;
                        const float v = (k >= 2) ? 1.0f : -1.0f;
                        float p[3];
                        p[axis] = sign;
                        p[(axis + 1) % 3] = u;
                        p[(axis + 2) % 3] = v;
                        c[k] = {p[0] * h.x, p[1] * h.y, p[2] * h.z};
                    }
                    for (int k : {0, 1, 2, 0, 2, 3}) out.push_back(c[k]);
                }
            return out;
        }
        case MeshSource::vertices: break;
    }
    std::vector<Vec3> out = vertices_;
    // Drops trailing points that do not fill a triangle: 8 points become 6, and 2 become none.
    out.resize(out.size() - out.size() % 3);
    return out;
}

void MeshCollider::build_shape(detail::ShapeBuilder& out, Vec3 s) const {
    const std::vector<Vec3> points = triangles();
    // Returning here leaves out.shape as it was passed in, so the caller must cope with getting no
    // shape from a mesh.
    if (points.empty()) {
        log::warning("MeshCollider on '{}' has no triangles", game_object().path());
        return;
    }
    if (convex_ || out.dynamic) {
        auto hull = std::make_unique<btConvexHullShape>();
        // Passing false puts off the bounds update, which would otherwise run for each point; the
        // single recalcLocalAabb() after the loop makes up for it and must not be left out.
        for (const Vec3& p : points) hull->addPoint(detail::to_bt(scale(p, s)), false);
        hull->recalcLocalAabb();
        out.shape = std::move(hull);
        return;
    }
    auto mesh = std::make_unique<btTriangleMesh>();
    for (std::size_t i = 0; i + 2 < points.size(); i += 3)
        mesh->addTriangle(detail::to_bt(scale(points[i], s)), detail::to_bt(scale(points[i + 1], s)),
                          detail::to_bt(scale(points[i + 2], s)));
    // The shape keeps only a pointer to the triangle data. The mesh therefore goes into the
    // builder too, and must live as long as the shape.
    out.shape = std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true);
    out.mesh = std::move(mesh);
}

namespace {
// The constant is there only so that its initialiser registers the enum's names during static
// initialisation.
const bool mesh_sources = [] {
    register_enum<MeshSource>("MeshSource",
                              {{"Vertices", MeshSource::vertices}, {"Box", MeshSource::box}, {"Plane", MeshSource::plane}});
    return true;
}();
}  // namespace

}  // namespace physics
}  // namespace platform

// The base comes first: the shape colliders inherit its fields.
using platform::Collider;
AXESTORM_REGISTER_TYPE_NAMED(Collider, "Collider") {
    // Writing a property by name runs the setter, so it rebuilds a registered shape just as a call
    // from code does.
    type.property("center", &Collider::center, &Collider::set_center)
        .property("is_trigger", &Collider::is_trigger, &Collider::set_is_trigger);
}

using platform::physics::BoxCollider;
AXESTORM_REGISTER_TYPE_NAMED(BoxCollider, "BoxCollider") {
    type.base<Collider>().property("size", &BoxCollider::size, &BoxCollider::set_size);
}

using platform::physics::SphereCollider;
AXESTORM_REGISTER_TYPE_NAMED(SphereCollider, "SphereCollider") {
    type.base<Collider>().property("radius", &SphereCollider::radius, &SphereCollider::set_radius);
}

using platform::physics::CapsuleCollider;
AXESTORM_REGISTER_TYPE_NAMED(CapsuleCollider, "CapsuleCollider") {
    type.base<Collider>()
        .property("radius", &CapsuleCollider::radius, &CapsuleCollider::set_radius)
        .property("height", &CapsuleCollider::height, &CapsuleCollider::set_height)
        .property("direction", &CapsuleCollider::direction, &CapsuleCollider::set_direction);
}

using platform::physics::MeshCollider;
AXESTORM_REGISTER_TYPE_NAMED(MeshCollider, "MeshCollider") {
    type.base<Collider>()
        .property("source", &MeshCollider::source, &MeshCollider::set_source)
        .property("vertices", &MeshCollider::vertices, &MeshCollider::set_vertices)
        .property("size", &MeshCollider::size, &MeshCollider::set_size)
        .property("convex", &MeshCollider::convex, &MeshCollider::set_convex);
}
