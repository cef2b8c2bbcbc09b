/*
 * Reads one stored value as whatever kind the caller wants, and measures how far it is actuated.
 * The kind decides whether the four stored components can be copied out or have to be reduced to a
 * single number.
 */
#include "platform/input/input_value.hpp"

#include <cmath>

namespace platform::input {

InputValue InputValue::zero(InputValueKind kind) {
    InputValue v;
    v.kind = kind;
    if (kind == InputValueKind::quaternion) v.data.w = 1;
    return v;
}

float InputValue::as_float() const {
    switch (kind) {
        case InputValueKind::button:
        case InputValueKind::axis: return data.x;
        case InputValueKind::none: return 0;
        // A vector collapses to its length, so (3, 4) reads as 5.
        default: return magnitude();
    }
}

Vec2 InputValue::as_vec2() const { return {data.x, kind == InputValueKind::quaternion ? 0 : data.y}; }

Vec3 InputValue::as_vec3() const {
    if (kind == InputValueKind::quaternion) return {};
    return {data.x, data.y, data.z};
}

Quat InputValue::as_quat() const {
    if (kind != InputValueKind::quaternion) return {};
    return {data.x, data.y, data.z, data.w};
}

float InputValue::magnitude() const {
    switch (kind) {
        case InputValueKind::none: return 0;
        case InputValueKind::button:
        case InputValueKind::axis: return std::fabs(data.x);
        case InputValueKind::vector2: return std::sqrt(data.x * data.x + data.y * data.y);
        case InputValueKind::vector3: return std::sqrt(data.x * data.x + data.y * data.y + data.z * data.z);
        case InputValueKind::quaternion:
            // A w of -1 is the same rotation as a w of 1, so both count as rest; the comparison is
            // exact.
            return (data.x == 0 && data.y == 0 && data.z == 0 && std::fabs(data.w) == 1) ? 0.0f : 1.0f;
    }
    return 0;
}

}  // namespace platform::input
