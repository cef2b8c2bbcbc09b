// 2D physics on Box2D, in the x-y plane (rotation about z). Separate from the 3D world: 2D
// bodies only meet 2D colliders.
#pragma once

#include <memory>

#include "platform/math/vector.hpp"
#include "platform/runtime/component.hpp"
#include "platform/runtime/engine_system.hpp"

class b2Body;

namespace platform {
class Engine;
}

namespace platform::physics {

class PhysicsWorld2D;
namespace detail {
struct Body2D;
struct World2DState;
}  // namespace detail

enum class BodyType2D { dynamic, kinematic, static_body };

class Rigidbody2D : public Component {
public:
    ~Rigidbody2D() override;

    BodyType2D body_type() const { return body_type_; }
    void set_body_type(BodyType2D type);
    float mass() const { return mass_; }
    void set_mass(float mass);
    float gravity_scale() const { return gravity_scale_; }
    void set_gravity_scale(float scale);
    float drag() const { return drag_; }
    void set_drag(float drag);
    float angular_drag() const { return angular_drag_; }
    void set_angular_drag(float drag);
    bool freeze_rotation() const { return freeze_rotation_; }
    void set_freeze_rotation(bool freeze);

    Vec2 velocity() const;
    void set_velocity(Vec2 velocity);
    // Degrees per second, counter-clockwise.
    float angular_velocity() const;
    void set_angular_velocity(float degrees_per_second);

    Vec2 position() const;
    // Moves the body to `target` during the next physics step, pushing what is in the way
    // instead of jumping there.
    void move_position(Vec2 target);
    void add_force(Vec2 force);
    void add_impulse(Vec2 impulse);

    void on_enable() override;
    void on_disable() override;

    // Pushes every setting to the live body (the 2D world calls it after rebuilding).
    void apply_settings();

private:
    friend class PhysicsWorld2D;
    BodyType2D body_type_ = BodyType2D::dynamic;
    float mass_ = 1;
    float gravity_scale_ = 1;
    float drag_ = 0;
    float angular_drag_ = 0.05f;
    bool freeze_rotation_ = false;
    Vec2 velocity_{};
    float angular_velocity_ = 0;
    PhysicsWorld2D* world_ = nullptr;
    detail::Body2D* body_ = nullptr;
};

class Collider2D : public Component {
public:
    ~Collider2D() override;

    Vec2 offset() const { return offset_; }
    void set_offset(Vec2 offset);
    bool is_trigger() const { return is_trigger_; }
    void set_is_trigger(bool trigger);

    void on_enable() override;
    void on_disable() override;

    // Adds this collider's fixture to the body, for an object of this world scale.
    virtual void add_fixture(b2Body& body, Vec2 scale) const = 0;

protected:
    void shape_changed();

private:
    friend class PhysicsWorld2D;
    Vec2 offset_{};
    bool is_trigger_ = false;
    PhysicsWorld2D* world_ = nullptr;
};

class BoxCollider2D : public Collider2D {
public:
    Vec2 size() const { return size_; }
    void set_size(Vec2 size);
    void add_fixture(b2Body& body, Vec2 scale) const override;

private:
    Vec2 size_{1, 1};
};

class CircleCollider2D : public Collider2D {
public:
    float radius() const { return radius_; }
    void set_radius(float radius);
    void add_fixture(b2Body& body, Vec2 scale) const override;

private:
    float radius_ = 0.5f;
};

class PhysicsWorld2D : public EngineSystem {
public:
    explicit PhysicsWorld2D(Engine& engine);
    ~PhysicsWorld2D() override;

    void on_physics_step(float dt) override;

    Vec2 gravity() const;
    void set_gravity(Vec2 gravity);
    std::size_t body_count() const;

    // For the 2D components.
    void attach(Collider2D& collider);
    void detach(Collider2D& collider);
    void attach(Rigidbody2D& rigidbody);
    void detach(Rigidbody2D& rigidbody);
    void rebuild(Collider2D& collider);
    void rebuild(Rigidbody2D& rigidbody);

private:
    Engine& engine_;
    std::unique_ptr<detail::World2DState> state_;
};

}  // namespace platform::physics
