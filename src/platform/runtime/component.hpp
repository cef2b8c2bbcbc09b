// Base of every behaviour attached to a scene object. The engine calls the hooks at fixed points
// of the object's life; every hook is optional.
#pragma once

#include <cstdint>
#include <string_view>
#include <type_traits>

#include "platform/runtime/object.hpp"
#include "platform/runtime/sequence.hpp"

namespace platform {

class Engine;
class GameObject;
class Transform;
class TypeInfo;
class Value;
struct Collision;
class Collider;

class Component : public Object {
public:
    Component() = default;

    GameObject& game_object() const { return *owner_; }
    Transform& transform() const;
    Engine& engine() const;
    const TypeInfo* type() const { return type_; }
    // The registered type name, or the C++ name for unregistered test components.
    std::string type_name() const;

    bool enabled() const { return enabled_; }
    void set_enabled(bool enabled);
    bool is_active_and_enabled() const;

    template <class T> T* get_component() const;

    // ---- hooks ------------------------------------------------------------------------------
    virtual void awake() {}
    virtual void on_enable() {}
    virtual void on_disable() {}
    virtual void start() {}
    virtual void update() {}
    virtual void late_update() {}
    virtual void fixed_update() {}
    virtual void on_collision_enter(const Collision& /*collision*/) {}
    virtual void on_trigger_enter(Collider& /*other*/) {}
    virtual void on_application_pause(bool /*paused*/) {}
    virtual void on_destroy() {}

    // ---- timed sequences ----------------------------------------------------------------------
    // Runs the sequence at once up to its first wait. It ends when it returns, when this object
    // is deactivated or destroyed, or when stopped.
    SequenceId start_sequence(Sequence sequence);
    void stop_sequence(SequenceId id);
    void stop_all_sequences();

    // ---- delayed named calls ------------------------------------------------------------------
    // Calls the registered method `method` of this component after `seconds` of scaled time.
    void invoke(std::string_view method, float seconds);
    void invoke_repeating(std::string_view method, float seconds, float rate);
    void cancel_invoke(std::string_view method = {});
    bool is_invoking(std::string_view method = {}) const;

private:
    friend class Engine;
    friend class GameObject;
    friend struct SceneBuilder;

    GameObject* owner_ = nullptr;
    const TypeInfo* type_ = nullptr;
    unsigned hooks_ = 0;
    bool enabled_ = true;
    bool awake_ = false;
    bool started_ = false;
    bool start_queued_ = false;
    bool destroy_pending_ = false;  // mirrors the owner's flag, so frame steps skip it without a lookup
    std::int32_t list_index_[3] = {-1, -1, -1};
};

// Which per-frame hooks a type overrides, so the engine only lists components that need a call.
template <class T>
constexpr unsigned component_hooks() {
    unsigned hooks = 0;
    if (!std::is_same_v<decltype(&T::update), void (Component::*)()>) hooks |= 1u << 0;
    if (!std::is_same_v<decltype(&T::late_update), void (Component::*)()>) hooks |= 1u << 1;
    if (!std::is_same_v<decltype(&T::fixed_update), void (Component::*)()>) hooks |= 1u << 2;
    return hooks;
}

}  // namespace platform
