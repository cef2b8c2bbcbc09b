#include "platform/runtime/transform.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "platform/runtime/game_object.hpp"
#include "platform/runtime/object_path.hpp"

namespace platform {

void Transform::mark_dirty() {
    ++own_revision_;  // moves every descendant's revision too, as theirs sum their ancestors'
    mark_subtree_dirty();
}

// A dirty transform's descendants are all dirty already (a child is only refreshed after its
// parent), so the walk stops there: moving a gun every frame costs its own flag, not its parts'.
// When no child has been refreshed since the last walk, the children are not even visited: a
// turret turned every frame would otherwise read each of its parts' flags from memory.
void Transform::mark_subtree_dirty() {
    if (dirty_) return;
    dirty_ = true;
    if (children_dirty_) return;
    for (const auto& child : owner_.children_) child->transform_.mark_subtree_dirty();
    children_dirty_ = true;
}

// A value set to exactly what it was keeps the cached world placement, but still counts as a
// change: physics re-places (and wakes) a body whose object was set, whatever the value.
void Transform::changed(bool same) {
    if (same) ++own_revision_;
    else mark_dirty();
}

std::uint64_t Transform::revision() const {
    std::uint64_t sum = own_revision_;
    for (const GameObject* o = owner_.parent_; o; o = o->parent_) sum += o->transform_.own_revision_;
    return sum;
}

void Transform::reparented(std::uint64_t revision_before) {
    // Under a new parent the ancestors' sum may be smaller than before: the own part makes up
    // for it, so the revision still grows (and with it every descendant's).
    const std::uint64_t ancestors = revision() - own_revision_;
    own_revision_ = std::max(own_revision_ + 1, revision_before + 1 > ancestors ? revision_before + 1 - ancestors : 0);
    mark_subtree_dirty();
}

void Transform::refresh() const {
    if (!dirty_) return;
    const GameObject* parent = owner_.parent_;
    Mat4 local = Mat4::trs(local_position_, local_rotation_, local_scale_);
    if (parent) {
        const Transform& p = parent->transform_;
        world_ = p.local_to_world() * local;
        world_rotation_ = (p.world_rotation_ * local_rotation_).normalized();
        world_scale_ = scale(p.world_scale_, local_scale_);
        p.children_dirty_ = false;
    } else {
        world_ = local;
        world_rotation_ = local_rotation_;
        world_scale_ = local_scale_;
    }
    dirty_ = false;
}

const Mat4& Transform::local_to_world() const {
    refresh();
    return world_;
}

namespace {
// Bit for bit, so a value that only changed the sign of a zero still counts as new.
bool same_bits(Vec3 a, Vec3 b) { return std::memcmp(&a, &b, sizeof a) == 0; }
bool same_bits(Quat a, Quat b) { return std::memcmp(&a, &b, sizeof a) == 0; }
}  // namespace

void Transform::set_local_position(Vec3 p) {
    const bool same = same_bits(p, local_position_);
    local_position_ = p;
    changed(same);
}
void Transform::set_local_rotation(Quat r) {
    const Quat q = r.normalized();
    const bool same = same_bits(q, local_rotation_);
    local_rotation_ = q;
    changed(same);
}
void Transform::set_local_scale(Vec3 s) {
    const bool same = same_bits(s, local_scale_);
    local_scale_ = s;
    changed(same);
}

Vec3 Transform::position() const {
    const Mat4& m = local_to_world();
    return m.transform_point({0, 0, 0});
}

Quat Transform::rotation() const {
    refresh();
    return world_rotation_;
}

Vec3 Transform::lossy_scale() const {
    refresh();
    return world_scale_;
}

void Transform::set_position(Vec3 p) {
    const GameObject* parent = owner_.parent_;
    set_local_position(parent ? parent->transform_.world_to_local().transform_point(p) : p);
}

void Transform::set_rotation(Quat r) {
    const GameObject* parent = owner_.parent_;
    set_local_rotation(parent ? parent->transform_.rotation().inverse() * r : r);
}

void Transform::set_position_and_rotation(Vec3 p, Quat r) {
    set_position(p);
    set_rotation(r);
}

void Transform::set_forward(Vec3 direction) { set_rotation(Quat::look_rotation(direction)); }

void Transform::translate(Vec3 delta, Space space) {
    set_position(position() + (space == Space::self ? rotation() * delta : delta));
}

void Transform::rotate(Vec3 euler_degrees, Space space) {
    Quat q = Quat::euler(euler_degrees);
    if (space == Space::self)
        set_local_rotation(local_rotation_ * q);
    else
        set_rotation(q * rotation());
}

// The world position of a stale transform straight from its parent's placement, leaving the
// rest of its own uncomputed: a turret aimed every frame reads where it is only to be turned
// at once, and its parts stay marked. The shortcut's sum is the one the full matrix would
// hold; where they could differ (a zero, whose sign the full product may flip, or a value
// that is not finite) the full refresh answers.
Vec3 Transform::position_for_aim() const {
    const GameObject* parent = owner_.parent_;
    if (!dirty_ || !parent) return position();
    const auto finite = [](float v) { return std::isfinite(v); };
    const Vec3 p = parent->transform_.local_to_world().transform_point(local_position_);
    const bool plain = p.x != 0 && p.y != 0 && p.z != 0 && finite(p.x) && finite(p.y) && finite(p.z) &&
                       finite(local_scale_.x) && finite(local_scale_.y) && finite(local_scale_.z) &&
                       finite(local_rotation_.x) && finite(local_rotation_.y) && finite(local_rotation_.z) &&
                       finite(local_rotation_.w);
    return plain ? p : position();
}

void Transform::look_at(Vec3 world_point, Vec3 world_up) {
    Vec3 direction = world_point - position_for_aim();
    if (length_squared(direction) < 1e-12f) return;
    set_rotation(Quat::look_rotation(direction, world_up));
}

Vec3 Transform::transform_point(Vec3 local) const { return local_to_world().transform_point(local); }
Vec3 Transform::inverse_transform_point(Vec3 world) const { return world_to_local().transform_point(world); }

Transform* Transform::parent() const { return owner_.parent_ ? &owner_.parent_->transform_ : nullptr; }
int Transform::child_count() const { return static_cast<int>(owner_.children_.size()); }

Transform& Transform::child(int index) const {
    if (index < 0 || index >= child_count())
        throw std::out_of_range("child " + std::to_string(index) + " of '" + owner_.name() + "' (it has " +
                                std::to_string(child_count()) + ")");
    return owner_.children_[index]->transform_;
}

Transform* Transform::find(std::string_view path) const {
    auto segments = parse_object_path(path);
    GameObject* found = segments ? find_descendant(owner_, *segments) : nullptr;
    return found ? &found->transform_ : nullptr;
}

void Transform::set_parent(Transform* parent, bool keep_world_position) {
    owner_.set_parent(parent ? &parent->owner_ : nullptr, keep_world_position);
}

bool Transform::is_child_of(const Transform& ancestor) const {
    for (const GameObject* o = &owner_; o; o = o->parent_)
        if (&o->transform_ == &ancestor) return true;
    return false;
}

}  // namespace platform
