// A rigid body: gives the object's colliders mass, velocity and gravity. Physics moves the object
// every physics step; code that sets the object's position or rotation moves the body.
#pragma once

#include "platform/math/quaternion.hpp"
#include "platform/math/vector.hpp"
#include "platform/runtime/component.hpp"

namespace platform::physics {

class PhysicsWorld;
namespace detail {
struct Body;
}

enum class ForceMode {
    force,            // continuous, mass-dependent (newtons)
    acceleration,     // continuous, ignores mass
    impulse,          // instantaneous, mass-dependent
    velocity_change,  // instantaneous, ignores mass
};

// Axes a body may not move along or turn about (world axes).
enum class RigidbodyConstraints : unsigned {
    none = 0,
    freeze_position_x = 1u << 1,
    freeze_position_y = 1u << 2,
    freeze_position_z = 1u << 3,
    freeze_rotation_x = 1u << 4,
    freeze_rotation_y = 1u << 5,
    freeze_rotation_z = 1u << 6,
    freeze_position = (1u << 1) | (1u << 2) | (1u << 3),
    freeze_rotation = (1u << 4) | (1u << 5) | (1u << 6),
    freeze_all = freeze_position | freeze_rotation,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return RigidbodyConstraints(unsigned(a) | unsigned(b));
}
constexpr bool has(RigidbodyConstraints set, RigidbodyConstraints flag) { return (unsigned(set) & unsigned(flag)) != 0; }

class Rigidbody : public Component {
public:
    ~Rigidbody() override;

    float mass() const { return mass_; }
    void set_mass(float mass);
    bool use_gravity() const { return use_gravity_; }
    void set_use_gravity(bool use);
    // Moved only by code (and by physics never); still pushes dynamic bodies and reports contacts.
    bool is_kinematic() const { return is_kinematic_; }
    void set_is_kinematic(bool kinematic);
    // Velocity lost per second, as a fraction (0 = none).
    float drag() const { return drag_; }
    void set_drag(float drag);
    float angular_drag() const { return angular_drag_; }
    void set_angular_drag(float drag);
    // Spin cap in radians per second.
    float max_angular_velocity() const { return max_angular_velocity_; }
    void set_max_angular_velocity(float radians_per_second);
    RigidbodyConstraints constraints() const { return constraints_; }
    void set_constraints(RigidbodyConstraints constraints);

    Vec3 velocity() const;
    void set_velocity(Vec3 velocity);
    // Radians per second about each world axis.
    Vec3 angular_velocity() const;
    void set_angular_velocity(Vec3 radians_per_second);

    // The body's pose in the physics world.
    Vec3 position() const;
    Quat rotation() const;

    void add_force(Vec3 force, ForceMode mode = ForceMode::force);
    void add_relative_force(Vec3 local_force, ForceMode mode = ForceMode::force);
    void add_torque(Vec3 torque, ForceMode mode = ForceMode::force);
    void add_relative_torque(Vec3 local_torque, ForceMode mode = ForceMode::force);
    void add_force_at_position(Vec3 force, Vec3 world_point, ForceMode mode = ForceMode::force);
    // A push away from `point` that falls off linearly to nothing at `radius` (radius 0: no
    // fall-off). The direction is taken from the point moved down by `upwards_modifier`, which
    // lifts bodies as a blast from below would.
    void add_explosion_force(float force, Vec3 point, float radius, float upwards_modifier = 0,
                             ForceMode mode = ForceMode::force);

    // For a kinematic body: travel there during the next physics step, pushing dynamic bodies
    // on the way (setting the object's position would jump instead). A dynamic body is placed.
    void move_position(Vec3 target);
    void move_rotation(Quat target);

    bool is_sleeping() const;
    void sleep();
    void wake_up();

    void on_enable() override;
    void on_disable() override;

    // Pushes every setting to the live body (the physics world calls it after rebuilding).
    void apply_settings();

private:
    bool dynamic_body();  // attaches a body pushed before its enable hook ran
    friend class PhysicsWorld;

    float mass_ = 1;
    bool use_gravity_ = true;
    bool is_kinematic_ = false;
    float drag_ = 0;
    float angular_drag_ = 0.05f;
    float max_angular_velocity_ = 7;
    RigidbodyConstraints constraints_ = RigidbodyConstraints::none;
    Vec3 velocity_{};
    Vec3 angular_velocity_{};
    bool moving_position_ = false;
    bool moving_rotation_ = false;
    Vec3 target_position_{};
    Quat target_rotation_{};
    PhysicsWorld* world_ = nullptr;  // set while registered
    detail::Body* body_ = nullptr;   // the live body, while registered
};

}  // namespace platform::physics
