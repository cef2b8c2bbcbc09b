// The value an input control or action holds at one moment: a button or axis (one float), a
// 2- or 3-vector, or a rotation. Reading it as another kind converts (see the readers below).
#pragma once

#include "platform/math/quaternion.hpp"
#include "platform/math/vector.hpp"
#include "platform/runtime/value.hpp"

namespace platform::input {

enum class InputValueKind { none, button, axis, vector2, vector3, quaternion };

// The actuation at which a button counts as pressed.
inline constexpr float default_press_point = 0.5f;

struct InputValue {
    InputValueKind kind = InputValueKind::none;
    Vec4 data{};

    static InputValue button(float v) { return {InputValueKind::button, {v, 0, 0, 0}}; }
    static InputValue axis(float v) { return {InputValueKind::axis, {v, 0, 0, 0}}; }
    static InputValue vector2(Vec2 v) { return {InputValueKind::vector2, {v.x, v.y, 0, 0}}; }
    static InputValue vector3(Vec3 v) { return {InputValueKind::vector3, {v.x, v.y, v.z, 0}}; }
    static InputValue quaternion(Quat q) { return {InputValueKind::quaternion, {q.x, q.y, q.z, q.w}}; }
    // The resting value of a kind: 0, (0, 0), (0, 0, 0) or no rotation.
    static InputValue zero(InputValueKind kind);

    // Buttons and axes give their value; vectors give their length.
    float as_float() const;
    // Vectors give (x, y); buttons and axes give (value, 0).
    Vec2 as_vec2() const;
    Vec3 as_vec3() const;
    Quat as_quat() const;
    bool is_pressed(float press_point = default_press_point) const { return magnitude() >= press_point; }
    // How far the control is actuated: |value| for buttons and axes, the length for vectors,
    // 1 for any rotation other than none.
    float magnitude() const;

    bool operator==(const InputValue&) const = default;
};

}  // namespace platform::input
