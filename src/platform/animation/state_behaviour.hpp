// State behaviours: small scripts attached to states of a controller. The animator runs them in
// the engine's animation phase: on entering the state, every frame while it plays, and on
// leaving it. Each animator has its own instance per state.
//
//   class IdleBehavior : public platform::animation::StateBehaviour {
//   public:
//       void on_state_enter(Animator& animator, const StateInfo&, int) override {
//           animator.set_bool("isFollowing", true);
//       }
//   };
//   AXESTORM_REGISTER_STATE_BEHAVIOUR(IdleBehavior, "IdleBehavior") {}   // fields as for components
//
// A controller names behaviours per state ({"type": "PatrolBehavior", "speed": 2}); the fields
// are set from the asset when the animator creates its instances.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>

#include "platform/runtime/reflect.hpp"

namespace platform::animation {

class Animator;

// A snapshot of one playing state.
struct StateInfo {
    std::string name;
    int name_hash = 0;        // Animator::string_to_hash(name)
    int layer = 0;
    float normalized_time = 0;  // 0 at entry; the whole part counts completed passes
    float length = 0;         // seconds of one pass at speed 1
    float speed = 1;          // the state's own speed
    bool loop = false;

    bool is_name(std::string_view state_name) const { return name == state_name; }
};

class StateBehaviour {
public:
    virtual ~StateBehaviour() = default;
    virtual void on_state_enter(Animator& /*animator*/, const StateInfo& /*state*/, int /*layer*/) {}
    virtual void on_state_update(Animator& /*animator*/, const StateInfo& /*state*/, int /*layer*/) {}
    virtual void on_state_exit(Animator& /*animator*/, const StateInfo& /*state*/, int /*layer*/) {}
};

class StateBehaviourRegistry {
public:
    struct Entry {
        std::string name;
        std::type_index type = typeid(void);
        std::function<std::unique_ptr<StateBehaviour>()> create;
        // The behaviour as a pointer to its own type, as reflection reads it.
        std::function<void*(StateBehaviour*)> cast;
    };

    static StateBehaviourRegistry& instance();
    void add(Entry entry);
    const Entry* find(std::string_view name) const;

private:
    std::unordered_map<std::string, Entry> entries_;
};

template <class T> struct StateBehaviourRegistration {
    explicit StateBehaviourRegistration(const char* name) {
        static_assert(std::is_base_of_v<StateBehaviour, T> && std::is_default_constructible_v<T>);
        StateBehaviourRegistry::instance().add(
            {name, typeid(T), [] { return std::unique_ptr<StateBehaviour>(std::make_unique<T>()); },
             [](StateBehaviour* b) -> void* { return static_cast<T*>(b); }});
    }
};

}  // namespace platform::animation

// Registers a state behaviour under a name and describes its fields through `type`.
#define AXESTORM_REGISTER_STATE_BEHAVIOUR(Type, Name)                                                   \
    static const ::platform::animation::StateBehaviourRegistration<Type> AXESTORM_REFLECT_CONCAT(       \
        axestorm_behaviour_, __LINE__)(Name);                                                           \
    AXESTORM_REGISTER_TYPE_NAMED(Type, Name)
