// The engine host: owns the scene objects, runs the frame loop and dispatches every component
// hook in a fixed order.
//
// One frame:  input → pending scene switch → "before first frame" → physics steps (each followed
// by its collision and trigger hooks) → frame steps → due sequences and delayed calls →
// animation → after-frame steps → render → deferred destruction.
//
// Sections: objects and lookups · messages · destruction · frame loop · internals.
// Spawning copies lives in engine_clone.cpp, the sequence scheduler in engine_sequences.cpp.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/math/random.hpp"
#include "platform/runtime/component.hpp"
#include "platform/runtime/engine_system.hpp"
#include "platform/runtime/game_object.hpp"
#include "platform/runtime/sequence.hpp"
#include "platform/runtime/time.hpp"
#include "platform/runtime/value.hpp"
#include "platform/services/services.hpp"

namespace platform {

class SceneManager;
class PrefsStore;
struct MethodInfo;

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine that game code talks to (the most recently created one still alive).
    static Engine& current();
    static bool has_current();

    // The slots of this engine's objects and components.
    HandleTable& handles() { return handles_; }
    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Random& random() { return random_; }
    Services& services() { return services_; }
    SceneManager& scenes() { return *scenes_; }
    PrefsStore& prefs() { return *prefs_; }
    // Between frames only (at start-up): throws std::logic_error during a frame.
    void set_prefs(std::unique_ptr<PrefsStore> store);

    // The system of type T, created on first use.
    template <class T> T& system() {
        auto it = system_index_.find(typeid(T));
        if (it != system_index_.end()) return static_cast<T&>(*systems_[it->second]);
        auto created = std::make_unique<T>(*this);
        T& ref = *created;
        system_index_.emplace(typeid(T), systems_.size());
        systems_.push_back(std::move(created));
        return ref;
    }
    template <class T> T* find_system() {
        auto it = system_index_.find(typeid(T));
        return it == system_index_.end() ? nullptr : static_cast<T*>(systems_[it->second].get());
    }

    // ---- objects and lookups ------------------------------------------------------------------
    // A new, active object with no components, at the root or under `parent`.
    GameObject& create_object(std::string name, GameObject* parent = nullptr);
    const std::vector<std::unique_ptr<GameObject>>& roots() const {
        compact_roots();
        return roots_;
    }

    // First active object with this name (depth first), or a path of names from a root
    // ("Canvas/Panel"). Any name may pick a sibling: "Slot[1]" is the second of that name. A
    // malformed or out-of-range index finds nothing.
    GameObject* find(std::string_view name_or_path) const;
    // Like find, but inactive objects count too.
    GameObject* find_any(std::string_view name_or_path) const;
    GameObject* find_with_tag(std::string_view tag) const;
    std::vector<GameObject*> find_objects_with_tag(std::string_view tag) const;
    template <class T> std::vector<T*> find_objects_of_type(bool include_inactive = false) const {
        std::vector<T*> out;
        for (const auto& root : roots_) {
            if (!root) continue;
            auto found = root->get_components_in_children<T>(include_inactive);
            out.insert(out.end(), found.begin(), found.end());
        }
        return out;
    }
    template <class T> T* find_object_of_type(bool include_inactive = false) const {
        for (const auto& root : roots_)
            if (T* t = root ? root->get_component_in_children<T>(include_inactive) : nullptr) return t;
        return nullptr;
    }
    // Calls `visit` for every object, depth first, roots in order.
    void for_each_object(const std::function<void(GameObject&)>& visit) const;

    // A deep copy named "<name>(Clone)"; references inside the copy point into the copy.
    GameObject& instantiate(GameObject& original, GameObject* parent = nullptr);
    GameObject& instantiate(GameObject& original, Vec3 position, Quat rotation, GameObject* parent = nullptr);

    // Keeps the object's root alive across scene loads.
    void dont_destroy_on_load(GameObject& object);

    // ---- messages -----------------------------------------------------------------------------
    // Calls the registered method `method` on every component of the object that has it (active
    // objects only; enabled or not). Returns whether anything received it; with
    // `require_receiver`, no receiver is logged as an error.
    bool send_message(GameObject& target, std::string_view method, const Value& argument = {},
                      bool require_receiver = true);
    // The same for the object and all of its active descendants.
    bool broadcast_message(GameObject& target, std::string_view method, const Value& argument = {},
                           bool require_receiver = true);
    // Calls one registered method of one component; false (and an error logged) if it has none.
    bool call_method(Component& component, std::string_view method, const Value& argument = {});

    // ---- destruction --------------------------------------------------------------------------
    // Destroyed at the end of the frame, or at the end of the first frame `delay` scaled seconds
    // later; children go with it.
    void destroy(GameObject& object, float delay = 0);
    void destroy(Component& component, float delay = 0);
    // Destroys the object now. Called from inside a frame (a hook destroying what may be running)
    // it waits for the end of the frame like destroy().
    void destroy_immediate(GameObject& object);

    // ---- frame loop ---------------------------------------------------------------------------
    void frame(double real_delta);
    void run_frames(int count, double real_delta);
    // The application lost or regained focus.
    void application_pause(bool paused);

    // Runs `body` under the host's guard: an exception is logged with object, component and hook,
    // and the frame goes on. Returns false if it threw.
    bool guarded(const Component* component, std::string_view hook, const std::function<void()>& body);
    // Logs an exception in flight (call from a catch block) with object, component and hook.
    void report_exception(const Component* component, std::string_view hook);

    // Physics and other systems deliver their events through these.
    void dispatch_collision(GameObject& object, const Collision& collision);
    void dispatch_trigger_enter(GameObject& object, Collider& other);

    std::uint64_t frame_number() const { return time_.frame_count(); }
    // Whether a frame's phases are running right now.
    bool in_frame() const { return in_frame_; }

private:
    friend class Component;
    friend class GameObject;
    friend class SceneManager;
    friend struct WaitAwaiter;
    friend struct SceneBuilder;

    struct SequenceEntry {
        SequenceId id;
        Ref<Component> owner;
        Sequence::Handle handle;
        bool running = false;
        bool cancelled = false;
    };
    struct DelayedCall {
        Ref<Component> owner;
        std::string method;
        double due;
        double rate;  // 0: once
        bool cancelled = false;
    };
    struct PendingDestroy {
        Ref<Object> target;
        bool is_component;
        double due;
    };
    enum ListKind { update_list = 0, late_update_list = 1, fixed_update_list = 2 };
    // Slack when comparing accumulated time with a deadline, so a wait of exactly N frames' worth
    // of seconds ends on the Nth frame despite rounding.
    static constexpr double time_epsilon = 1e-9;

    // lifecycle
    void activate_tree(GameObject& object);
    void deactivate_tree(GameObject& object);
    void awake_component(Component& component);
    void enable_component(Component& component);
    void disable_component(Component& component);
    void list_add(Component& component);
    void list_remove(Component& component);
    void compact_lists();
    void destroy_now(GameObject& object);
    // Deactivates the tree and runs its destroy hooks; false if a hook already destroyed it.
    bool run_destroy_hooks(GameObject& object);
    // Closes the holes a scene unload leaves in the roots.
    void compact_roots() const;
    void destroy_component_now(Component& component);
    void release_component(Component& component);
    std::unique_ptr<GameObject> detach(GameObject& object);
    // `revision_before`: what the object's transform revision read before it left its last parent.
    void attach_root(std::unique_ptr<GameObject> object, std::uint64_t revision_before = 0);
    void destroy_scene_objects();
    GameObject& create_staged(std::string name, GameObject* parent);
    // Moves a built object out of staging to its parent (or the roots) and activates it.
    void place_built(GameObject& object, GameObject* parent);
    void mark_destroy_pending(GameObject& object);
    GameObject& instantiate_at(GameObject& original, GameObject* parent, const std::pair<Vec3, Quat>* placement);
    GameObject& copy_tree(GameObject& original, GameObject* staged_parent,
                          std::unordered_map<Object*, Object*>& copies);

    // phases
    void run_start_phase();
    void run_list(ListKind kind, void (Component::*hook)(), std::string_view hook_name);
    void run_sequences();
    void run_delayed_calls();
    void run_destruction();
    void step_sequence(SequenceEntry& entry);
    void resume_sequence(SequenceEntry& entry, Sequence::Handle innermost);
    bool sequence_due(Sequence::promise_type& promise, const Component* owner);

    template <class Hook> void dispatch_to_components(GameObject& object, std::string_view hook_name, const Hook& hook);
    SequenceId start_sequence(Component& owner, Sequence sequence);
    void stop_sequence(SequenceId id);
    void stop_sequences_of(const Component& owner);
    void stop_sequence_entry(SequenceEntry& entry);

    HandleTable handles_;  // first in, last out: every object below gives its slot back to it
    Engine* previous_ = nullptr;
    Time time_;
    Random random_;
    Services services_;
    std::unique_ptr<PrefsStore> prefs_;
    std::unique_ptr<SceneManager> scenes_;
    std::vector<std::unique_ptr<EngineSystem>> systems_;
    std::unordered_map<std::type_index, std::size_t> system_index_;
    // Mutable for roots(): a scene unload leaves holes (null) here while it runs, which any read of
    // the roots from outside closes first.
    mutable std::vector<std::unique_ptr<GameObject>> roots_;
    mutable std::size_t root_holes_ = 0;
    std::unique_ptr<GameObject> staging_;  // inactive holder for objects being built or copied

    std::vector<Component*> lists_[3];
    bool list_dirty_[3] = {false, false, false};
    std::vector<Ref<Component>> start_queue_;
    std::vector<std::unique_ptr<SequenceEntry>> sequences_;  // stable addresses while sequences start sequences
    SequenceId next_sequence_ = 1;
    std::vector<DelayedCall> delayed_calls_;
    std::vector<PendingDestroy> pending_destroy_;
    double physics_accumulator_ = 0;
    bool in_frame_ = false;
};

}  // namespace platform
