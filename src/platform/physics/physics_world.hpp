// The 3D physics world: one per engine, created when the first physics component wakes up. It
// runs in the host's physics step: pull poses of objects that code moved, step the simulation,
// write poses of bodies that physics moved back to their objects, then report new contacts to
// the collision and trigger hooks of both objects.
//
// Sections: layers · queries · internals (for the physics components).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/math/vector.hpp"
#include "platform/runtime/engine_system.hpp"

namespace platform {
class Collider;
class Engine;
class GameObject;
}  // namespace platform

namespace platform::physics {

class Rigidbody;
class CharacterController;
namespace detail {
struct Body;
struct WorldState;
}  // namespace detail

constexpr std::uint32_t all_layers = 0xffffffffu;
constexpr std::uint32_t layer_bit(int layer) { return layer >= 0 && layer < 32 ? 1u << layer : 0u; }

enum class TriggerQuery { ignore, collide };

struct RaycastHit {
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;  // null for a static collider
    Vec3 point;
    Vec3 normal;
    float distance = 0;
};

class PhysicsWorld : public EngineSystem {
public:
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;

    void on_physics_step(float dt) override;

    Vec3 gravity() const;
    void set_gravity(Vec3 gravity);

    // ---- layers -------------------------------------------------------------------------------
    // Which layers collide. Loaded from data/physics/layers.json when the world is created; with
    // no file every layer collides with every other.
    bool layers_collide(int a, int b) const;
    void set_layers_collide(int a, int b, bool collide);
    // Layers that `layer` collides with.
    std::uint32_t collision_mask(int layer) const;
    // Reads a layer file: {"ignore": [[a, b], ...]}. Throws std::runtime_error naming the file.
    void load_layers(const std::string& file);

    // ---- queries ------------------------------------------------------------------------------
    // Colliders on `layer_mask` that overlap the sphere, each once.
    std::vector<Collider*> overlap_sphere(Vec3 center, float radius, std::uint32_t layer_mask = all_layers,
                                          TriggerQuery triggers = TriggerQuery::ignore);
    std::optional<RaycastHit> raycast(Vec3 origin, Vec3 direction, float max_distance,
                                      std::uint32_t layer_mask = all_layers,
                                      TriggerQuery triggers = TriggerQuery::ignore);
    // Every hit along the ray, nearest first.
    std::vector<RaycastHit> raycast_all(Vec3 origin, Vec3 direction, float max_distance,
                                        std::uint32_t layer_mask = all_layers,
                                        TriggerQuery triggers = TriggerQuery::ignore);

    // Bodies in the world right now (for tests and diagnostics).
    std::size_t body_count() const;
    bool contains(const GameObject& object) const;

    // ---- internals (for the physics components) -----------------------------------------------
    void attach(Collider& collider);
    void detach(Collider& collider);
    void attach(Rigidbody& rigidbody);
    void detach(Rigidbody& rigidbody);
    void rebuild(Collider& collider);
    void rebuild(Rigidbody& rigidbody);
    detail::WorldState& state() { return *state_; }
    Engine& engine() const { return engine_; }
    // Brings bodies up to date with objects that code moved since the last step.
    void sync_from_objects();

private:
    void apply_moves();

    Engine& engine_;
    std::unique_ptr<detail::WorldState> state_;
};

// Shorthands for game code: the engine's physics world, created on first use.
PhysicsWorld& world(Engine& engine);
std::vector<Collider*> overlap_sphere(Engine& engine, Vec3 center, float radius,
                                      std::uint32_t layer_mask = all_layers,
                                      TriggerQuery triggers = TriggerQuery::ignore);
std::optional<RaycastHit> raycast(Engine& engine, Vec3 origin, Vec3 direction, float max_distance,
                                  std::uint32_t layer_mask = all_layers,
                                  TriggerQuery triggers = TriggerQuery::ignore);
std::vector<RaycastHit> raycast_all(Engine& engine, Vec3 origin, Vec3 direction, float max_distance,
                                    std::uint32_t layer_mask = all_layers,
                                    TriggerQuery triggers = TriggerQuery::ignore);

}  // namespace platform::physics
