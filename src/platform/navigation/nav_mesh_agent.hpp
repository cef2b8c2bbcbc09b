// A character that walks the navigation mesh: give it a destination and it plans a path, steers
// along it around other agents, moves its object and turns it toward where it is going.
//
// Enabling the agent puts it on the mesh at the nearest point to its object (it waits off the
// mesh while there is none); disabling takes it off and forgets its destination. Moving the
// object from code counts as a warp to the new place.
#pragma once

#include <cstdint>

#include "platform/math/vector.hpp"
#include "platform/runtime/component.hpp"

namespace platform::navigation {

class NavigationWorld;

class NavMeshAgent : public Component {
public:
    ~NavMeshAgent() override;
    void on_enable() override;
    void on_disable() override;
    void on_destroy() override;

    float speed = 3.5f;            // units per second
    float acceleration = 8.0f;     // units per second squared, both ways
    float angular_speed = 120.0f;  // degrees per second
    float stopping_distance = 0;   // the agent stops this far from its destination
    float radius = 0.5f;           // for keeping clear of other agents
    float height = 2.0f;
    bool auto_braking = true;      // slow down to stop at the destination rather than overshoot

    // Plans a path to the mesh point nearest `target`. False when the agent is not on the mesh
    // (the destination is kept and planned once it is) or `target` is nowhere near the mesh (the
    // current path is kept).
    bool set_destination(Vec3 target);
    Vec3 destination() const { return destination_; }
    bool has_destination() const { return has_destination_; }
    void reset_path();

    // A stopped agent brakes and stays put but keeps its destination and path.
    bool is_stopped() const { return stopped_; }
    void set_stopped(bool stopped) { stopped_ = stopped; }

    // Along the path; 0 with no destination, infinite while the path is being planned or the
    // agent is off the mesh.
    float remaining_distance() const;
    Vec3 velocity() const;
    bool has_path() const;
    bool path_pending() const;
    bool is_on_nav_mesh() const { return crowd_index_ >= 0; }

    // Moves the agent to the mesh point nearest `position` at once; false (and nothing moves)
    // when there is none.
    bool warp(Vec3 position);

private:
    friend class NavigationWorld;

    NavigationWorld* world_ = nullptr;
    int crowd_index_ = -1;
    int list_index_ = -1;
    Vec3 destination_{};
    Vec3 goal_{};  // the mesh point planned for
    Vec3 rest_{};  // where it stopped on arrival
    bool has_destination_ = false;
    bool arrived_ = false;
    bool stopped_ = false;
    std::uint64_t synced_revision_ = 0;
    Vec3 synced_position_{};
};

}  // namespace platform::navigation
