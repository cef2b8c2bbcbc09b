/*
 * Keeps a tree of game objects alive and calls their components' hooks at set points of a frame.
 * Objects enter through create_object or place_built, activate_tree runs their awake and enable
 * hooks, and enabled components pass through the start queue into the per-phase lists that frame
 * walks. Since a hook may create, move or destroy objects, walks that call hooks go over copied
 * handles, over lists whose slots are emptied instead of erased, or by index up to a count taken
 * beforehand. Destruction asked for through destroy is queued, and the due part of it runs as the
 * frame's last phase. Hook exceptions are caught and logged by report_exception, so one failing
 * component does not end the frame.
 */
#include "platform/runtime/engine.hpp"

#include <algorithm>
#include <optional>
#include <stdexcept>

#include "platform/prefs/prefs_store.hpp"
#include "platform/runtime/object_path.hpp"
#include "platform/runtime/reflection.hpp"
#include "platform/runtime/scene_manager.hpp"
#include "platform/services/log.hpp"

namespace platform {
namespace {
// Engines form a chain: a new one saves this pointer in previous_ and takes its place, and its
// destructor puts the saved one back.
Engine* current_engine = nullptr;

// Handles to what a list owns right now: hooks run over this copy, so they may add, remove or
// destroy members of the list without disturbing the walk.
template <class T>
std::vector<Ref<T>> handles_of(const std::vector<std::unique_ptr<T>>& owned) {
    std::vector<Ref<T>> out;
    out.reserve(owned.size());
    for (const auto& item : owned) out.emplace_back(item.get());
    return out;
}
}  // namespace

// ---- set-up -------------------------------------------------------------------------------------

Engine::Engine() : previous_(current_engine) {
    // Set before the members below are built, so Engine::current() already answers with this
    // engine during their construction.
    current_engine = this;
    prefs_ = std::make_unique<PrefsStore>(PrefsStore::in_memory());
    scenes_ = std::make_unique<SceneManager>(*this);
    staging_ = std::make_unique<GameObject>(*this, "<staging>");
    // The holder stays inactive, so objects parked under it wait for place_built before their
    // hooks run.
    staging_->active_self_ = false;
}

Engine::~Engine() {
    // Tear down like a scene unload, so components see their disable and destroy hooks.
    while (!roots_.empty()) destroy_now(*roots_.back());
    for (auto& entry : sequences_)
        if (entry->handle) entry->handle.destroy();
    sequences_.clear();
    staging_.reset();
    // Systems go after the objects, so the destroy hooks run by the loop above can still use them.
    systems_.clear();
    // Restored last, so hooks that ask for the current engine during the teardown still get this
    // one. An engine that is not the current one leaves the pointer alone.
    if (current_engine == this) current_engine = previous_;
}

Engine& Engine::current() {
    if (!current_engine) throw std::logic_error("no engine is running");
    return *current_engine;
}

bool Engine::has_current() { return current_engine != nullptr; }

void Engine::set_prefs(std::unique_ptr<PrefsStore> store) {
    // A frame holds the store open for its game steps' saves; swapping it then would leave them
    // writing into a freed store.
    if (in_frame_) throw std::logic_error("the preferences store cannot be replaced during a frame");
    prefs_ = std::move(store);
}

// ---- objects and lookups ------------------------------------------------------------------------

GameObject& Engine::create_object(std::string name, GameObject* parent) {
    auto object = std::make_unique<GameObject>(*this, std::move(name));
    GameObject& ref = *object;
    if (parent) {
        object->parent_ = parent;
        parent->children_.push_back(std::move(object));
        // The parent link was set by hand, so the transform has to be told that what it computed
        // without a parent no longer holds.
        ref.transform_.mark_dirty();
        if (parent->active_in_hierarchy_) activate_tree(ref);
    } else {
        attach_root(std::move(object));
    }
    return ref;
}

// Builds an object without activating it, which lets its components and children be added before
// any awake hook sees them. With no parent given it goes straight under the staging holder.
GameObject& Engine::create_staged(std::string name, GameObject* parent) {
    GameObject* holder = parent ? parent : staging_.get();
    auto object = std::make_unique<GameObject>(*this, std::move(name));
    GameObject& ref = *object;
    object->parent_ = holder;
    holder->children_.push_back(std::move(object));
    return ref;
}

void Engine::place_built(GameObject& object, GameObject* parent) {
    // Read before detach, because detach clears parent_ and reparented() needs the value from
    // under the old parent.
    const std::uint64_t revision_before = object.transform_.revision();
    auto owned = detach(object);
    if (parent) {
        owned->parent_ = parent;
        parent->children_.push_back(std::move(owned));
        object.transform_.reparented(revision_before);
        if (parent->active_in_hierarchy_) activate_tree(object);
    } else {
        attach_root(std::move(owned), revision_before);
    }
}

void Engine::attach_root(std::unique_ptr<GameObject> object, std::uint64_t revision_before) {
    GameObject& ref = *object;
    // The object must be among the roots before activate_tree runs, since a hook may look it up or
    // destroy it, and detach throws for an object it cannot find.
    roots_.push_back(std::move(object));
    ref.transform_.reparented(revision_before);
    activate_tree(ref);
}

// Hands ownership to the caller and clears parent_, so the object belongs to no list afterwards
// and is freed unless the caller stores it.
std::unique_ptr<GameObject> Engine::detach(GameObject& object) {
    auto& siblings = object.parent_ ? object.parent_->children_ : roots_;
    // From the back: teardown goes last to first, and spawned objects that die young are near the end.
    auto it = std::find_if(siblings.rbegin(), siblings.rend(), [&](auto& p) { return p.get() == &object; });
    if (it == siblings.rend()) throw std::logic_error("object is not in the hierarchy: " + object.name());
    auto owned = std::move(*it);
    // A reverse iterator's base() lies one past the element it names, hence the step. For a match
    // at index 3, it.base() points at 4 and std::next(it).base() at 3, the slot to erase.
    siblings.erase(std::next(it).base());
    object.parent_ = nullptr;
    return owned;
}

// Erasing moves the later roots down, so positions held in roots_ are stale afterwards. With no
// holes counted it returns without touching the vector, which keeps frequent roots() calls cheap.
void Engine::compact_roots() const {
    if (root_holes_ == 0) return;
    std::erase(roots_, nullptr);
    root_holes_ = 0;
}

namespace {
std::string_view name_of(const std::unique_ptr<GameObject>& object) {
    // The length is spelled out because a view made from the bare literal would stop at the
    // leading NUL and equal an empty name.
    return object ? std::string_view(object->name()) : std::string_view("\0/", 2);  // no segment names a hole
}

// The first object, depth first, that `segment` names among its siblings; inactive subtrees are
// passed over unless asked for.
GameObject* find_named(const std::vector<std::unique_ptr<GameObject>>& siblings, const PathSegment& segment,
                       bool include_inactive) {
    std::size_t seen = 0;
    for (const auto& object : siblings) {
        if (!object) continue;  // a root freed during a scene unload
        if (!include_inactive && !object->active_in_hierarchy()) {
            // A skipped sibling still uses up its number, so an index means the same sibling in
            // both kinds of search. With an inactive Slot first in the list, "Slot[1]" is the
            // second Slot either way.
            if (object->name() == segment.name) ++seen;
            continue;
        }
        if (object->name() == segment.name && seen++ == segment.index) return object.get();
        // Each child list starts a count of its own, and an earlier sibling's subtree is searched
        // before the next sibling is looked at.
        if (GameObject* found = find_named(object->children(), segment, include_inactive)) return found;
    }
    return nullptr;
}

// A single name searches the whole scene; a path walks down from a root.
GameObject* find_object(const std::vector<std::unique_ptr<GameObject>>& roots, std::string_view name_or_path,
                        bool include_inactive) {
    auto segments = parse_object_path(name_or_path);
    if (!segments || segments->empty()) return nullptr;
    // Text containing a slash is treated as a path even if it yields one segment, so that segment
    // must then name a root.
    if (segments->size() == 1 && name_or_path.find('/') == std::string_view::npos)
        return find_named(roots, segments->front(), include_inactive);
    const std::size_t root = find_segment(roots, segments->front(), name_of);
    if (root == roots.size()) return nullptr;
    GameObject* at = find_descendant(*roots[root], std::span(*segments).subspan(1));
    // Activity is tested on the final object alone, which is enough because nothing below an
    // inactive object is active in the hierarchy.
    return at && (include_inactive || at->active_in_hierarchy()) ? at : nullptr;
}
}  // namespace

GameObject* Engine::find(std::string_view name_or_path) const { return find_object(roots_, name_or_path, false); }

GameObject* Engine::find_any(std::string_view name_or_path) const { return find_object(roots_, name_or_path, true); }

// The walk goes over the live child lists, so `visit` must not add, remove or destroy objects. A
// caller that wants to run hooks collects handles first, as application_pause does.
void Engine::for_each_object(const std::function<void(GameObject&)>& visit) const {
    std::function<void(GameObject&)> walk = [&](GameObject& o) {
        visit(o);
        for (const auto& child : o.children()) walk(*child);
    };
    for (const auto& root : roots_)
        if (root) walk(*root);
}

namespace {
// Depth first over active objects only: below an inactive object nothing is active, and the
// search stops at the first match (every spawned bullet and gun looks the player up this way).
GameObject* first_with_tag(const std::vector<std::unique_ptr<GameObject>>& objects, std::string_view tag) {
    for (const auto& o : objects) {
        if (!o || !o->active_in_hierarchy()) continue;
        if (o->compare_tag(tag)) return o.get();
        if (GameObject* found = first_with_tag(o->children(), tag)) return found;
    }
    return nullptr;
}

void all_with_tag(const std::vector<std::unique_ptr<GameObject>>& objects, std::string_view tag,
                  std::vector<GameObject*>& out) {
    for (const auto& o : objects) {
        if (!o || !o->active_in_hierarchy()) continue;
        if (o->compare_tag(tag)) out.push_back(o.get());
        all_with_tag(o->children(), tag, out);
    }
}
}  // namespace

GameObject* Engine::find_with_tag(std::string_view tag) const { return first_with_tag(roots_, tag); }

std::vector<GameObject*> Engine::find_objects_with_tag(std::string_view tag) const {
    std::vector<GameObject*> out;
    all_with_tag(roots_, tag, out);
    return out;
}

// The flag goes on the root because destroy_scene_objects looks at roots only. Marking a child
// therefore keeps its whole tree.
void Engine::dont_destroy_on_load(GameObject& object) { object.root()->persistent_ = true; }

// ---- lifecycle ------------------------------------------------------------------------------------

void Engine::activate_tree(GameObject& object) {
    // Activating an already active object does nothing, so its hooks do not run twice.
    if (object.active_in_hierarchy_ || !object.active_self_) return;
    if (object.parent_ && !object.parent_->active_in_hierarchy_) return;
    // The whole subtree counts as active before any hook runs, so a parent's creation and enable
    // hooks already find its active children (a wreck collecting its pieces, say).
    std::vector<Ref<GameObject>> order;
    std::function<void(GameObject&)> mark = [&](GameObject& o) {
        o.active_in_hierarchy_ = true;
        order.emplace_back(&o);
        for (const auto& child : o.children_)
            if (child->active_self_ && !child->active_in_hierarchy_) mark(*child);
    };
    mark(object);
    // A hook that ran earlier may have destroyed or deactivated an object further down the order,
    // so each is resolved and tested again when its turn comes.
    for (auto& ref : order) {
        GameObject* o = ref.get();
        if (!o || !o->active_in_hierarchy_) continue;
        o->awake_ = true;
        auto components = handles_of(o->components_);
        for (auto& c : components) {
            if (!o->active_in_hierarchy_) break;
            if (Component* component = c.get(); component && !component->awake_) awake_component(*component);
        }
        // A second pass, so the components of one object have all had their awake before the first
        // of them gets on_enable.
        for (auto& c : components) {
            if (!o->active_in_hierarchy_) break;
            if (Component* component = c.get(); component && component->enabled_ && component->awake_)
                enable_component(*component);
        }
    }
}

void Engine::deactivate_tree(GameObject& object) {
    if (!object.active_in_hierarchy_) return;
    // Cleared before the hooks, so on_disable already finds its object inactive. active_self_ is
    // left as it was, which is how a later activate_tree knows which children to bring back.
    object.active_in_hierarchy_ = false;
    auto components = handles_of(object.components_);
    for (auto& ref : components) {
        Component* c = ref.get();
        if (!c) continue;
        if (c->enabled_ && c->awake_) disable_component(*c);
        stop_sequences_of(*c);
    }
    auto children = handles_of(object.children_);
    // The parent check passes over a child that a disable hook has moved elsewhere, since its
    // state now depends on its new parent.
    for (auto& ref : children)
        if (GameObject* child = ref.get(); child && child->parent_ == &object) deactivate_tree(*child);
}

void Engine::awake_component(Component& component) {
    // Set before the call, so an activation from inside awake() does not run it a second time. A
    // component whose awake() throws still counts as awake.
    component.awake_ = true;
    try {
        component.awake();
    } catch (...) {
        report_exception(&component, "awake");
    }
}

void Engine::enable_component(Component& component) {
    try {
        component.on_enable();
    } catch (...) {
        report_exception(&component, "on_enable");
    }
    // on_enable may have disabled the component or its object, in which case it must not be queued
    // or listed.
    if (!component.is_active_and_enabled()) return;
    if (!component.started_) {
        // start_queued_ stays set while the component waits, so switching it off and on before its
        // start leaves a single queue entry. It joins the update lists only after start() has run.
        if (!component.start_queued_) {
            component.start_queued_ = true;
            start_queue_.emplace_back(&component);
        }
    } else {
        list_add(component);
    }
}

void Engine::disable_component(Component& component) {
    // Leaves the lists before the hook, so it gets no further updates even if on_disable throws.
    list_remove(component);
    try {
        component.on_disable();
    } catch (...) {
        report_exception(&component, "on_disable");
    }
}

void Engine::list_add(Component& component) {
    for (int k = 0; k < 3; ++k) {
        // Bit k of hooks_ stands for the list with ListKind k, and a negative index means not
        // listed. With hooks_ at 5 (binary 101) the component joins lists 0 and 2, update and
        // fixed update.
        if (!(component.hooks_ & (1u << k)) || component.list_index_[k] >= 0) continue;
        component.list_index_[k] = static_cast<std::int32_t>(lists_[k].size());
        lists_[k].push_back(&component);
    }
}

void Engine::list_remove(Component& component) {
    for (int k = 0; k < 3; ++k) {
        if (component.list_index_[k] < 0) continue;
        // The slot is emptied, not erased: run_list may be walking this list by index, and the
        // other components' stored indices must stay right.
        lists_[k][component.list_index_[k]] = nullptr;
        component.list_index_[k] = -1;
        list_dirty_[k] = true;
    }
}

void Engine::compact_lists() {
    for (int k = 0; k < 3; ++k) {
        if (!list_dirty_[k]) continue;
        auto& list = lists_[k];
        std::size_t out = 0;
        for (Component* c : list) {
            if (!c) continue;
            // Survivors keep their order and learn their new slot. From [A, null, C], C moves from
            // 2 to 1 and the list shrinks to two.
            c->list_index_[k] = static_cast<std::int32_t>(out);
            list[out++] = c;
        }
        list.resize(out);
        list_dirty_[k] = false;
    }
}

void Engine::mark_destroy_pending(GameObject& object) {
    object.destroy_pending_ = true;
    // Marked components stay in place until run_destruction, but run_list and run_start_phase skip
    // them from now on.
    for (const auto& c : object.components_) c->destroy_pending_ = true;
    for (const auto& child : object.children_) mark_destroy_pending(*child);
}

void Engine::destroy(GameObject& object, float delay) {
    if (delay <= 0) mark_destroy_pending(object);
    // A negative delay counts as zero. Asked at time 10 with a delay of 2, the entry is due at 12,
    // and until then the object is unmarked and keeps updating.
    pending_destroy_.push_back({Ref<Object>(&object), false, time_.time() + std::max(0.0f, delay)});
}

void Engine::destroy(Component& component, float delay) {
    if (delay <= 0) component.destroy_pending_ = true;
    pending_destroy_.push_back({Ref<Object>(&component), true, time_.time() + std::max(0.0f, delay)});
}

void Engine::destroy_immediate(GameObject& object) {
    if (in_frame_)
        destroy(object);
    else
        destroy_now(object);
}

void Engine::destroy_now(GameObject& object) {
    if (!run_destroy_hooks(object)) return;
    // Taken out of the hierarchy before it is freed, so lookups made while its destructors run no
    // longer find it.
    auto owned = detach(object);
    owned.reset();
}

// Makes two passes over the tree: the disable hooks run for all of it before the first on_destroy,
// and in both passes a parent comes before its children.
bool Engine::run_destroy_hooks(GameObject& object) {
    Ref<GameObject> alive(&object);
    deactivate_tree(object);
    if (!alive) return false;
    std::function<void(GameObject&)> destroy_hooks = [&](GameObject& o) {
        auto components = handles_of(o.components_);
        for (auto& ref : components)
            if (Component* c = ref.get()) release_component(*c);
        auto children = handles_of(o.children_);
        for (auto& ref : children)
            if (GameObject* child = ref.get()) destroy_hooks(*child);
    };
    destroy_hooks(object);
    return bool(alive);
}

void Engine::release_component(Component& component) {
    list_remove(component);
    stop_sequences_of(component);
    for (auto& call : delayed_calls_)
        if (call.owner.get() == &component) call.cancelled = true;
    // A component that never awoke gets no on_destroy. Clearing the flag before the hook keeps a
    // repeated release from calling it again.
    if (component.awake_) {
        component.awake_ = false;
        try {
            component.on_destroy();
        } catch (...) {
            report_exception(&component, "on_destroy");
        }
    }
}

void Engine::destroy_component_now(Component& component) {
    Ref<Component> alive(&component);
    if (component.enabled_ && component.owner_->active_in_hierarchy_ && component.awake_) disable_component(component);
    // Either hook may destroy the component, so the handle is tested after each before the
    // reference is used again.
    if (!alive) return;
    release_component(component);
    if (!alive) return;
    auto& list = component.owner_->components_;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &component; });
    if (it != list.end()) list.erase(it);
}

void Engine::destroy_scene_objects() {
    // Systems hear of the unload while the scene's objects still exist.
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->on_scene_unloading();
    // The list is fixed before any hook runs, so roots that hooks create during the unload are not
    // in it and remain.
    std::vector<Ref<GameObject>> doomed;
    for (const auto& root : roots_)
        if (root && !root->persistent_) doomed.emplace_back(root.get());
    // First to last, each root's hooks and then its freeing, as one destroy at a time would; but a
    // freed root leaves a hole in the roots instead of shifting all that follow it (which made an
    // unload quadratic in the roots). Every walk over the roots passes holes by, and the holes
    // close at the end (or whenever someone asks for the roots).
    std::size_t cursor = 0;
    for (auto& ref : doomed) {
        GameObject* o = ref.get();
        if (!o) continue;
        if (o->parent_) {  // moved under another object by an earlier hook
            destroy_now(*o);
            continue;
        }
        if (!run_destroy_hooks(*o)) continue;
        if (o->parent_) {
            detach(*o).reset();
            continue;
        }
        std::size_t at = cursor;
        while (at < roots_.size() && roots_[at].get() != o) ++at;
        if (at == roots_.size()) {  // the roots closed up under a hook: look again from the start
            at = 0;
            while (at < roots_.size() && roots_[at].get() != o) ++at;
        }
        if (at == roots_.size()) continue;  // cannot happen: a live root is in the roots
        cursor = at;
        // Counted before the reset, so a destructor that asks for the roots already gets this hole
        // closed.
        ++root_holes_;
        roots_[at].reset();  // the slot reads empty before the object's destructors run
    }
    compact_roots();
}

// ---- messages -------------------------------------------------------------------------------------

bool Engine::call_method(Component& component, std::string_view method, const Value& argument) {
    const MethodInfo* info = component.type_ ? component.type_->find_method(method) : nullptr;
    if (!info) {
        log::error("{} on '{}' has no method {}", component.type_name(), component.game_object().path(), method);
        return false;
    }
    // The guard's result is dropped: true means the method was found and called, even if it threw.
    guarded(&component, method, [&] { info->call(&component, argument); });
    return true;
}

bool Engine::send_message(GameObject& target, std::string_view method, const Value& argument, bool require_receiver) {
    bool received = false;
    // Activity is checked once, so a handler that deactivates the object does not keep its other
    // components from receiving the message.
    if (target.active_in_hierarchy_) {
        auto components = handles_of(target.components_);
        for (auto& ref : components) {
            Component* c = ref.get();
            if (!c || !c->type_) continue;
            const MethodInfo* info = c->type_->find_method(method);
            if (!info) continue;
            received = true;
            guarded(c, method, [&] { info->call(c, argument); });
        }
    }
    if (!received && require_receiver)
        log::error("SendMessage {} has no receiver! (object '{}')", method, target.path());
    return received;
}

bool Engine::broadcast_message(GameObject& target, std::string_view method, const Value& argument,
                               bool require_receiver) {
    bool received = false;
    std::function<void(GameObject&)> walk = [&](GameObject& o) {
        if (!o.active_in_hierarchy_) return;
        // Asks for no receiver here, so objects without the method log nothing and at most one
        // error is written for the whole broadcast.
        received |= send_message(o, method, argument, false);
        // Copied after the object's own handlers ran, so children they added are reached too.
        auto children = handles_of(o.children_);
        for (auto& ref : children)
            if (GameObject* child = ref.get()) walk(*child);
    };
    walk(target);
    if (!received && require_receiver)
        log::error("BroadcastMessage {} has no receiver! (object '{}')", method, target.path());
    return received;
}

// Collision and trigger hooks reach every component of an active object, enabled or not.
template <class Hook>
void Engine::dispatch_to_components(GameObject& object, std::string_view hook_name, const Hook& hook) {
    if (!object.active_in_hierarchy_) return;
    // Calls the hooks directly instead of through guarded(), so no preference batch is opened per
    // hook; during a frame the frame's own batch covers their writes.
    for (auto& ref : handles_of(object.components_))
        if (Component* c = ref.get()) {
            try {
                hook(*c);
            } catch (...) {
                report_exception(c, hook_name);
            }
        }
}

void Engine::dispatch_collision(GameObject& object, const Collision& collision) {
    dispatch_to_components(object, "on_collision_enter", [&](Component& c) { c.on_collision_enter(collision); });
}

void Engine::dispatch_trigger_enter(GameObject& object, Collider& other) {
    dispatch_to_components(object, "on_trigger_enter", [&](Component& c) { c.on_trigger_enter(other); });
}

void Engine::application_pause(bool paused) {
    // Handles are gathered first and called afterwards, since a pause hook may change the
    // hierarchy that for_each_object is walking. Disabled components on active objects are told as
    // well.
    std::vector<Ref<Component>> components;
    for_each_object([&](GameObject& o) {
        if (!o.active_in_hierarchy_) return;
        for (const auto& c : o.components_) components.emplace_back(c.get());
    });
    for (auto& ref : components)
        if (Component* c = ref.get()) {
            try {
                c->on_application_pause(paused);
            } catch (...) {
                report_exception(c, "on_application_pause");
            }
        }
}

// ---- guard ----------------------------------------------------------------------------------------

bool Engine::guarded(const Component* component, std::string_view hook, const std::function<void()>& body) {
    // One guarded call is one game step: its preference writes reach the file together, so a
    // kill between "Levels" and "Total_coins" cannot unlock a level without paying for it.
    PrefsStore::Batch step(*prefs_);
    try {
        body();
        return true;
    } catch (...) {
        report_exception(component, hook);
        return false;
    }
}

void Engine::report_exception(const Component* component, std::string_view hook) {
    std::string what = "unknown exception";
    try {
        // Rethrows the exception being handled to learn its type. With none in flight this would
        // end the program, so call it from a catch block only.
        throw;
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    if (component)
        log::error("Exception in {}.{} on '{}': {}", component->type_name(), hook, component->game_object().path(), what);
    else
        log::error("Exception in {}: {}", hook, what);
}

// ---- frame loop -----------------------------------------------------------------------------------

void Engine::frame(double real_delta) {
    Engine* outer = current_engine;
    current_engine = this;
    in_frame_ = true;
    time_.begin_frame(real_delta);
    // The game steps of a frame save together: hooks outside the guard (enable, start, update,
    // sequence steps, collisions...) are game steps too, and a kill must never land half of one
    // (a level unlocked but not paid). Rendering holds no write open.
    std::optional<PrefsStore::Batch> frame_steps(std::in_place, *prefs_);

    // By index: a system created during a phase (first use in a handler) joins the list safely.
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->on_input();
    // Comes before the start phase, so components that a scene switch activates can start in the
    // same frame.
    scenes_->update();
    run_start_phase();

    physics_accumulator_ += time_.delta_;
    // Runs as many fixed steps as the accumulated time holds and carries the rest over. With a
    // step of 0.02 and a frame of 0.05, two steps run and 0.01 remains. Without the test for a
    // positive step, a step of zero would loop forever.
    while (physics_accumulator_ + time_epsilon >= time_.fixed_delta_ && time_.fixed_delta_ > 0) {
        physics_accumulator_ -= time_.fixed_delta_;
        time_.in_fixed_step_ = true;
        run_list(fixed_update_list, &Component::fixed_update, "fixed_update");
        for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->on_physics_step(float(time_.fixed_delta_));
        time_.in_fixed_step_ = false;
    }

    run_list(update_list, &Component::update, "update");
    run_sequences();
    run_delayed_calls();
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->on_animate(float(time_.delta_));
    run_list(late_update_list, &Component::late_update, "late_update");
    frame_steps.reset();
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->on_render();
    // A new batch, so the preference writes of disable and destroy hooks are saved together too.
    frame_steps.emplace(*prefs_);
    // Runs after rendering, so objects destroyed during this frame still exist while it is drawn.
    run_destruction();
    frame_steps.reset();
    in_frame_ = false;
    // Gives the place back to the engine that was current before, which matters when one engine's
    // frame runs inside another's. If there was none, this one stays current.
    current_engine = outer ? outer : this;
}

void Engine::run_frames(int count, double real_delta) {
    for (int i = 0; i < count; ++i) frame(real_delta);
}

void Engine::run_start_phase() {
    auto queue = std::move(start_queue_);
    // A moved-from vector has no guaranteed contents, so it is cleared before start hooks queue
    // new components into it.
    start_queue_.clear();
    std::vector<Ref<Component>> waiting;
    for (auto& ref : queue) {
        Component* c = ref.get();
        if (!c || c->started_) continue;
        if (!c->is_active_and_enabled() || c->destroy_pending_) {
            // A component that is disabled for now keeps its place and its queued flag. One that
            // has been destroyed drops out next time, when its handle no longer resolves.
            waiting.push_back(ref);
            continue;
        }
        c->started_ = true;
        c->start_queued_ = false;
        try {
            c->start();
        } catch (...) {
            report_exception(c, "start");
        }
        // start() may have disabled or destroyed the component, hence both tests. Joining here
        // lets its first update come in this same frame.
        if (ref && c->is_active_and_enabled()) list_add(*c);
    }
    // Components queued while starting others start next frame, after those still waiting.
    waiting.insert(waiting.end(), start_queue_.begin(), start_queue_.end());
    start_queue_ = std::move(waiting);
}

void Engine::run_list(ListKind kind, void (Component::*hook)(), std::string_view hook_name) {
    auto& list = lists_[kind];
    // The count is taken up front, so components that hooks add to this list wait for its next
    // pass. Indexing is needed because such an addition may reallocate the vector.
    const std::size_t count = list.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = list[i];
        if (!c || c->destroy_pending_) continue;
        try {
            (c->*hook)();
        } catch (...) {
            report_exception(c, hook_name);
        }
    }
    // Slots may move only once the walk is over, or a component could be skipped or called twice.
    compact_lists();
}

void Engine::run_destruction() {
    if (pending_destroy_.empty()) return;
    // Taken out first, because destroy hooks may call destroy() and append. Those new requests
    // wait for the next frame's destruction.
    auto pending = std::move(pending_destroy_);
    pending_destroy_.clear();
    std::vector<PendingDestroy> later;
    for (auto& entry : pending) {
        Object* target = entry.target.get();
        // Covers repeated requests for one target, and children that already went with their
        // parent.
        if (!target) continue;
        if (entry.due > time_.time() + time_epsilon) {
            later.push_back(entry);
            continue;
        }
        // The handle knows its target only as an Object, so the flag stored by destroy() picks the
        // right cast.
        if (entry.is_component)
            destroy_component_now(static_cast<Component&>(*target));
        else
            destroy_now(static_cast<GameObject&>(*target));
    }
    later.insert(later.end(), pending_destroy_.begin(), pending_destroy_.end());
    pending_destroy_ = std::move(later);
}

// ---- delayed calls --------------------------------------------------------------------------------

void Engine::run_delayed_calls() {
    // Calls scheduled by the methods run here lie beyond this count and wait for a later frame.
    const std::size_t count = delayed_calls_.size();
    for (std::size_t i = 0; i < count && i < delayed_calls_.size(); ++i) {
        if (delayed_calls_[i].cancelled || !delayed_calls_[i].owner) {
            delayed_calls_[i].cancelled = true;
            continue;
        }
        if (delayed_calls_[i].due > time_.time() + time_epsilon) continue;
        // A copy, since the called method may schedule more calls and reallocate the vector under
        // a reference.
        DelayedCall call = delayed_calls_[i];
        // The next time is counted from the old due time, not from now, so lateness does not add
        // up: due at 1.0 with a rate of 0.5 and run at 1.2, it is next due at 1.5. An entry that
        // is far behind catches up by one call per frame.
        if (call.rate > 0)
            delayed_calls_[i].due += call.rate;
        else
            delayed_calls_[i].cancelled = true;
        call_method(*call.owner, call.method);
    }
    // Erased only after the walk, so indices stay valid while methods run.
    std::erase_if(delayed_calls_, [](const DelayedCall& c) { return c.cancelled; });
}

}  // namespace platform
