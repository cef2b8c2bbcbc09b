// Position, rotation and scale of a scene object relative to its parent; world values are derived
// and cached until something above changes.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/math/matrix.hpp"
#include "platform/math/quaternion.hpp"
#include "platform/math/vector.hpp"

namespace platform {

class GameObject;

enum class Space { self, world };

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}

    GameObject& game_object() const { return owner_; }

    Vec3 local_position() const { return local_position_; }
    Quat local_rotation() const { return local_rotation_; }
    Vec3 local_scale() const { return local_scale_; }
    Vec3 local_euler_angles() const { return local_rotation_.euler_angles(); }
    void set_local_position(Vec3 p);
    void set_local_rotation(Quat r);
    void set_local_scale(Vec3 s);
    void set_local_euler_angles(Vec3 degrees) { set_local_rotation(Quat::euler(degrees)); }

    Vec3 position() const;
    Quat rotation() const;
    Vec3 euler_angles() const { return rotation().euler_angles(); }
    Vec3 lossy_scale() const;
    void set_position(Vec3 p);
    void set_rotation(Quat r);
    void set_euler_angles(Vec3 degrees) { set_rotation(Quat::euler(degrees)); }
    void set_position_and_rotation(Vec3 p, Quat r);

    Vec3 forward() const { return rotation() * Vec3{0, 0, 1}; }
    Vec3 right() const { return rotation() * Vec3{1, 0, 0}; }
    Vec3 up() const { return rotation() * Vec3{0, 1, 0}; }
    void set_forward(Vec3 direction);

    void translate(Vec3 delta, Space space = Space::self);
    void rotate(Vec3 euler_degrees, Space space = Space::self);
    void look_at(Vec3 world_point, Vec3 world_up = {0, 1, 0});

    Vec3 transform_point(Vec3 local) const;
    Vec3 inverse_transform_point(Vec3 world) const;
    Vec3 transform_direction(Vec3 local) const { return rotation() * local; }
    Vec3 inverse_transform_direction(Vec3 world) const { return rotation().inverse() * world; }

    const Mat4& local_to_world() const;
    Mat4 world_to_local() const { return local_to_world().inverse(); }

    Transform* parent() const;
    int child_count() const;
    Transform& child(int index) const;  // throws std::out_of_range
    // Finds a descendant by a path of names ("Arm/Hand", "Arm/Finger[2]"); null when absent.
    Transform* find(std::string_view path) const;
    void set_parent(Transform* parent, bool keep_world_position = true);
    bool is_child_of(const Transform& ancestor) const;

    // Grows whenever this transform's world placement may have changed (its own values or any
    // ancestor's). Physics compares it to keep bodies in step with code that moves objects.
    std::uint64_t revision() const;

private:
    friend class GameObject;
    friend struct SceneBuilder;
    friend class Engine;
    void mark_dirty();
    void mark_subtree_dirty();
    void changed(bool same);  // after a setter: `same` when the value stayed exactly as it was
    // After the object moved under another parent (or out of one); `revision_before` is what
    // revision() read before the move.
    void reparented(std::uint64_t revision_before);
    void refresh() const;
    Vec3 position_for_aim() const;  // position(), without refreshing a stale transform

    GameObject& owner_;
    Vec3 local_position_{};
    Quat local_rotation_{};
    Vec3 local_scale_{1, 1, 1};
    mutable Mat4 world_{Mat4::identity()};
    mutable Quat world_rotation_{};
    mutable Vec3 world_scale_{1, 1, 1};
    mutable bool dirty_ = true;
    // Every child is dirty (so every descendant is): set by a walk down, cleared when a child
    // is refreshed.
    mutable bool children_dirty_ = false;
    std::uint64_t own_revision_ = 0;  // changes of this transform's own values and parent
};

}  // namespace platform
