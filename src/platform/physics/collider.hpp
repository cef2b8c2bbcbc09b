// Colliders: the shapes a scene object has in the physics world. A collider on an object with a
// Rigidbody, or below one (with no other Rigidbody in between), is part of that body's shape;
// otherwise it is static (code may still move it, and one below a moving object is carried
// along without ever touching it). A trigger collider is a volume that reports what enters it
// instead of pushing back. Contact hooks reach the collider's object and, for a part of a body
// further up, the body's object too.
#pragma once

#include <vector>

#include "platform/math/vector.hpp"
#include "platform/runtime/component.hpp"

namespace platform {

namespace physics {
class Rigidbody;
class PhysicsWorld;
namespace detail {
struct Body;
struct ShapeBuilder;
}  // namespace detail
}  // namespace physics

class Collider : public Component {
public:
    ~Collider() override;

    // Offset of the shape from the object's origin, in the object's local space.
    Vec3 center() const { return center_; }
    void set_center(Vec3 center);
    bool is_trigger() const { return is_trigger_; }
    void set_is_trigger(bool trigger);

    // The rigid body this collider moves with, if any.
    physics::Rigidbody* attached_rigidbody() const;

    void on_enable() override;
    void on_disable() override;

    // Makes the shape for an object of this world scale, centred on the collider's centre.
    virtual void build_shape(physics::detail::ShapeBuilder& out, Vec3 scale) const = 0;

protected:
    // Call when a value the shape depends on changed.
    void shape_changed();
    physics::PhysicsWorld* world() const { return world_; }
    physics::detail::Body* body() const { return body_; }

private:
    friend class physics::PhysicsWorld;
    Vec3 center_{};
    bool is_trigger_ = false;
    physics::PhysicsWorld* world_ = nullptr;  // set while registered
    physics::detail::Body* body_ = nullptr;
};

namespace physics {

class BoxCollider : public Collider {
public:
    Vec3 size() const { return size_; }
    void set_size(Vec3 size);
    void build_shape(detail::ShapeBuilder& out, Vec3 scale) const override;

private:
    Vec3 size_{1, 1, 1};
};

class SphereCollider : public Collider {
public:
    float radius() const { return radius_; }
    void set_radius(float radius);
    void build_shape(detail::ShapeBuilder& out, Vec3 scale) const override;

private:
    float radius_ = 0.5f;
};

class CapsuleCollider : public Collider {
public:
    float radius() const { return radius_; }
    void set_radius(float radius);
    // Total length including both caps.
    float height() const { return height_; }
    void set_height(float height);
    // Axis of the capsule: 0 = x, 1 = y, 2 = z.
    int direction() const { return direction_; }
    void set_direction(int axis);
    void build_shape(detail::ShapeBuilder& out, Vec3 scale) const override;

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

// Where a mesh collider takes its triangles from until objects carry render meshes.
enum class MeshSource { vertices, box, plane };

// A triangle mesh. Static when the object has no rigid body; on a moving body it collides as the
// convex hull of its points (moving concave meshes are not simulated).
class MeshCollider : public Collider {
public:
    MeshSource source() const { return source_; }
    void set_source(MeshSource source);
    // Triangle list (three points per triangle) for MeshSource::vertices.
    std::vector<Vec3> vertices() const { return vertices_; }
    void set_vertices(std::vector<Vec3> vertices);
    // Size of the procedural box, or of the plane in x and z (a plane lies in y = 0).
    Vec3 size() const { return size_; }
    void set_size(Vec3 size);
    bool convex() const { return convex_; }
    void set_convex(bool convex);

    // The triangles in local space, three points each.
    std::vector<Vec3> triangles() const;
    void build_shape(detail::ShapeBuilder& out, Vec3 scale) const override;

private:
    MeshSource source_ = MeshSource::vertices;
    std::vector<Vec3> vertices_;
    Vec3 size_{1, 1, 1};
    bool convex_ = false;
};

}  // namespace physics
}  // namespace platform
