// A capsule that code moves with move(): it slides along walls and floors, climbs steps up to
// `step_offset`, keeps `skin_width` away from what it touches and reports what it touched. It
// stays upright whatever the object's rotation, is not moved by physics, and enters trigger
// volumes like a body does.
#pragma once

#include "platform/physics/collider.hpp"

namespace platform::physics {

enum class CollisionFlags : unsigned { none = 0, sides = 1, above = 2, below = 4 };
constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) { return CollisionFlags(unsigned(a) | unsigned(b)); }
constexpr bool has(CollisionFlags set, CollisionFlags flag) { return (unsigned(set) & unsigned(flag)) != 0; }

class CharacterController : public Collider {
public:
    // Moves by `motion` (world units), sliding and stepping; returns what it touched on the way.
    CollisionFlags move(Vec3 motion);

    // The last move's displacement divided by the frame time it ran in.
    Vec3 velocity() const { return velocity_; }
    // Whether the last move touched ground below.
    bool is_grounded() const { return has(flags_, CollisionFlags::below); }
    CollisionFlags collision_flags() const { return flags_; }

    // Total height including both caps, and radius.
    float height() const { return height_; }
    void set_height(float height);
    float radius() const { return radius_; }
    void set_radius(float radius);
    // Steepest ground, in degrees, that the mover walks up instead of treating as a wall.
    float slope_limit() const { return slope_limit_; }
    void set_slope_limit(float degrees) { slope_limit_ = degrees; }
    float step_offset() const { return step_offset_; }
    void set_step_offset(float height) { step_offset_ = height < 0 ? 0 : height; }
    float skin_width() const { return skin_width_; }
    void set_skin_width(float width) { skin_width_ = width < 0 ? 0 : width; }
    // Moves shorter than this are ignored.
    float min_move_distance() const { return min_move_distance_; }
    void set_min_move_distance(float distance) { min_move_distance_ = distance < 0 ? 0 : distance; }

    // World position of the capsule's centre.
    Vec3 world_center() const;

    void build_shape(detail::ShapeBuilder& out, Vec3 scale) const override;

private:
    float height_ = 2;
    float radius_ = 0.5f;
    float slope_limit_ = 45;
    float step_offset_ = 0.3f;
    float skin_width_ = 0.08f;
    float min_move_distance_ = 0.001f;
    Vec3 velocity_{};
    CollisionFlags flags_ = CollisionFlags::none;
};

}  // namespace platform::physics
