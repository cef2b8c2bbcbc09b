#include "platform/kits/free_look_camera.hpp"
#include "platform/kits/camera_shake.hpp"

#include <algorithm>
#include <cmath>

#include "platform/input/devices.hpp"
#include "platform/input/input_system.hpp"
#include "platform/kits/axis_provider.hpp"
#include "platform/math/helpers.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/runtime/engine.hpp"
#include "platform/runtime/reflect.hpp"

namespace platform::kits {

namespace {
// Written out rather than std::clamp, which has no meaning for limits the wrong way round.
float within(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }

float finite_or(float v, float fallback) { return std::isfinite(v) ? v : fallback; }

// A turning speed from scene data, kept where a player can still aim: a sign is the inversion
// flags' business, and a speed of zero or thousands of degrees is a typo.
float turn_speed(float speed, float fallback) {
    return within(std::fabs(finite_or(speed, fallback)), FreeLookCamera::slowest_turn, FreeLookCamera::fastest_turn);
}

// The right stick of whichever controller is pushed furthest, after its dead zone.
Vec2 right_stick(const input::InputSystem& input) {
    Vec2 best{};
    for (const auto& pad : input.gamepads()) {
        const Vec2 v = input::stick_with_deadzone(pad.right_stick);
        if (length_squared(v) > length_squared(best)) best = v;
    }
    return best;
}

// One frame never turns the view by more than this, so a pointer that jumps or a long frame
// cannot fling it round.
constexpr float largest_turn_per_frame = 45;
constexpr float closest_distance = 0.5f;  // the camera is never pulled nearer than this
}  // namespace

void FreeLookCamera::set_x_axis_value(float degrees) {
    if (std::isfinite(degrees)) x_axis_value_ = degrees;
}

void FreeLookCamera::set_y_axis_value(float degrees) {
    if (std::isfinite(degrees)) y_axis_value = within_limits(degrees);
}

std::pair<float, float> FreeLookCamera::elevation_limits() const {
    const float lo = within(finite_or(y_axis_min, lowest_elevation), lowest_elevation, highest_elevation);
    const float hi = within(finite_or(y_axis_max, highest_elevation), lowest_elevation, highest_elevation);
    return {std::min(lo, hi), std::max(lo, hi)};
}

float FreeLookCamera::within_limits(float elevation) const {
    const auto [lo, hi] = elevation_limits();
    return within(elevation, lo, hi);
}

Vec3 FreeLookCamera::look_point_of(const GameObject& target) const {
    return target.transform().position() + Vec3{0, finite_or(height, 0), 0};
}

bool FreeLookCamera::compute_pose(Vec3& position, Quat& rotation) const {
    GameObject* target = follow.get();
    if (!target) return false;
    rotation = Quat::euler(within_limits(finite_or(y_axis_value, 0)), x_axis_value_, 0);
    position = look_point_of(*target) -
               rotation * Vec3{0, 0, std::max(finite_or(distance, closest_distance), closest_distance)};
    return true;
}

void FreeLookCamera::turn(float dt) {
    float yaw = 0, pitch = 0;  // degrees this frame
    if (!x_axis_name.empty()) yaw += AxisProvider::get_axis(x_axis_name) * turn_speed(x_axis_speed, 300) * dt;
    if (!y_axis_name.empty()) pitch += AxisProvider::get_axis(y_axis_name) * turn_speed(y_axis_speed, 120) * dt;
    const Vec2 stick = right_stick(input::InputSystem::of(engine()));
    yaw += stick.x * turn_speed(stick_x_speed, 180) * dt;
    pitch += stick.y * turn_speed(stick_y_speed, 90) * dt;

    yaw = within(yaw * (invert_x ? -1.0f : 1.0f), -largest_turn_per_frame, largest_turn_per_frame);
    pitch = within(pitch * (invert_y ? -1.0f : 1.0f), -largest_turn_per_frame, largest_turn_per_frame);
    if (yaw != 0) x_axis_value_ = delta_angle(0, x_axis_value_ + yaw);
    y_axis_value = within_limits(finite_or(y_axis_value, 0) - pitch);
}

void FreeLookCamera::keep_in_view(Vec3 look_point, Vec3& position, Quat& rotation) {
    auto& physics = physics::world(engine());
    const Vec3 moved = position;
    const float gap = within(finite_or(clearance, 0.3f), 0.0f, 2.0f);

    // Scenery between the target and the camera: come in front of it.
    const Vec3 back = position - look_point;
    const float reach = length(back);
    if (reach > 1e-4f) {
        if (auto hit = physics.raycast(look_point, back, reach + gap, obstacle_layers)) {
            const float kept = std::max(hit->distance - gap, std::min(closest_distance, reach));
            if (kept < reach) position = look_point + back * (kept / reach);
        }
    }
    // The ground under the camera: stay above it. The ray starts at the look point's height, so
    // a camera that sank into a slope still finds the surface over it.
    const float top = std::max(position.y, look_point.y);
    if (auto ground = physics.raycast({position.x, top, position.z}, {0, -1, 0}, 1e4f, obstacle_layers))
        position.y = std::max(position.y, ground->point.y + gap);

    if (length_squared(position - moved) > 1e-10f && length_squared(position - look_point) > 1e-8f)
        rotation = Quat::look_rotation(look_point - position);
}

void FreeLookCamera::late_update() {
    turn(engine().time().delta());

    Vec3 position;
    Quat rotation;
    if (!compute_pose(position, rotation)) return;
    keep_in_view(look_point_of(*follow.get()), position, rotation);
    GameObject* placed = camera.get() ? camera.get() : &game_object();
    // A shake rides on the pose just found, so it never pulls the rig itself off course.
    if (auto* shake = placed->get_component<CameraShake>(); shake && shake->enabled()) shake->apply(position, rotation);
    placed->transform().set_position_and_rotation(position, rotation);
}

// Defined here so that any code using the type links this file, and its registration with it.
FreeLookCamera::~FreeLookCamera() = default;

}  // namespace platform::kits

using platform::kits::FreeLookCamera;
AXESTORM_REGISTER_TYPE_NAMED(FreeLookCamera, "FreeLookCamera") {
    type.field("follow", &FreeLookCamera::follow)
        .field("camera", &FreeLookCamera::camera)
        .field("distance", &FreeLookCamera::distance)
        .field("height", &FreeLookCamera::height)
        .property("x_axis_value", &FreeLookCamera::x_axis_value, &FreeLookCamera::set_x_axis_value)
        .field("x_axis_name", &FreeLookCamera::x_axis_name)
        .field("x_axis_speed", &FreeLookCamera::x_axis_speed)
        .field("invert_x", &FreeLookCamera::invert_x)
        .field("y_axis_value", &FreeLookCamera::y_axis_value)
        .field("y_axis_min", &FreeLookCamera::y_axis_min)
        .field("y_axis_max", &FreeLookCamera::y_axis_max)
        .field("y_axis_name", &FreeLookCamera::y_axis_name)
        .field("y_axis_speed", &FreeLookCamera::y_axis_speed)
        .field("invert_y", &FreeLookCamera::invert_y)
        .field("stick_x_speed", &FreeLookCamera::stick_x_speed)
        .field("stick_y_speed", &FreeLookCamera::stick_y_speed)
        .field("obstacle_layers", &FreeLookCamera::obstacle_layers)
        .field("clearance", &FreeLookCamera::clearance)
        .method("SetXAxisValue", &FreeLookCamera::set_x_axis_value);
}
