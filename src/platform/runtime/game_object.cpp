/*
 * Keeps a scene object's place in the hierarchy, its active state and its component list in step
 * with the engine. Ownership runs downward: a parent's children_ or the engine's roots_ holds the
 * object, and parent_ is a plain back pointer. active_self_ is the object's own flag,
 * active_in_hierarchy_ the effective one; the code here writes only the first and leaves the
 * tree's activation to the engine. Both add_component forms end in attach, which sets owner, hooks
 * and type before the component is awakened.
 */
#include "platform/runtime/game_object.hpp"

#include "platform/runtime/engine.hpp"
#include "platform/runtime/reflection.hpp"

namespace platform {

GameObject::GameObject(Engine& engine, std::string name)
    : Object(engine.handles()), engine_(engine), name_(std::move(name)) {}

GameObject::~GameObject() {
    // Components first (they may look at their children while going), then children.
    components_.clear();
    children_.clear();
}

void GameObject::set_active(bool active) {
    if (active_self_ == active) return;
    active_self_ = active;
    if (active)
        engine_.activate_tree(*this);
    else
        engine_.deactivate_tree(*this);
}

bool GameObject::persistent() const {
    const GameObject* o = this;
    while (o->parent_) o = o->parent_;
    return o->persistent_;
}

GameObject* GameObject::root() {
    GameObject* o = this;
    while (o->parent_) o = o->parent_;
    return o;
}

std::string GameObject::path() const {
    std::string out = name_;
    // The engine's staging object can be the top of the chain and is left out of the path.
    for (const GameObject* o = parent_; o && o != engine_.staging_.get(); o = o->parent_) out = o->name_ + "/" + out;
    return out;
}

void GameObject::set_parent(GameObject* parent, bool keep_world_position) {
    if (parent == parent_) return;
    // The walk starts at the new parent itself, so parenting an object to itself is refused too. A
    // cycle would make the upward loops in root() and persistent() endless.
    for (GameObject* p = parent; p; p = p->parent_)
        if (p == this) throw std::invalid_argument("cannot parent '" + name_ + "' under its own descendant");
    Vec3 world_position = transform_.position();
    Quat world_rotation = transform_.rotation();
    Vec3 world_scale = transform_.lossy_scale();
    bool was_active = active_in_hierarchy_;
    const std::uint64_t revision_before = transform_.revision();
    // owned keeps the object alive between leaving the old list and joining the new one.
    auto owned = engine_.detach(*this);
    parent_ = parent;
    if (parent)
        parent->children_.push_back(std::move(owned));
    else
        engine_.roots_.push_back(std::move(owned));
    transform_.reparented(revision_before);
    if (keep_world_position) {
        transform_.set_position(world_position);
        transform_.set_rotation(world_rotation);
        Vec3 parent_scale = parent ? parent->transform_.lossy_scale() : Vec3{1, 1, 1};
        // World scale 6 under parent scale 2 gives local scale 3; a parent axis of 0 keeps the
        // world value instead of dividing.
        auto div = [](float a, float b) { return b != 0 ? a / b : a; };
        transform_.set_local_scale({div(world_scale.x, parent_scale.x), div(world_scale.y, parent_scale.y),
                                    div(world_scale.z, parent_scale.z)});
    }
    bool now_active = active_self_ && (!parent || parent->active_in_hierarchy_);
    if (was_active && !now_active) engine_.deactivate_tree(*this);
    if (!was_active && now_active) engine_.activate_tree(*this);
}

void GameObject::attach(std::unique_ptr<Component> component, unsigned hooks) {
    Component& c = *component;
    c.move_to(engine_.handles());  // made while another engine, or none, was current
    c.owner_ = this;
    c.hooks_ = hooks;
    c.type_ = TypeRegistry::instance().find(typeid(c));
    components_.push_back(std::move(component));
    if (!active_in_hierarchy_) return;
    // Awakening can run code that destroys this component, disables it or deactivates the object,
    // so all three are checked again before enabling.
    Ref<Component> alive(&c);
    engine_.awake_component(c);
    if (alive && c.enabled_ && active_in_hierarchy_) engine_.enable_component(c);
}

Component& GameObject::add_component(const TypeInfo& type) {
    if (!type.create) throw std::invalid_argument(type.name + " is not a component type");
    auto component = type.create();
    Component& ref = *component;
    attach(std::move(component), type.hooks);
    return ref;
}

}  // namespace platform
