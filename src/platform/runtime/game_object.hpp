// A scene object: name, tag, layer, own active flag, place in the hierarchy, a transform and an
// ordered list of components.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/runtime/component.hpp"
#include "platform/runtime/object.hpp"
#include "platform/runtime/transform.hpp"

namespace platform {

class Engine;
class TypeInfo;

// `component` as a T, or null. Whether a component of a given type is a T never changes, and a
// failed dynamic_cast (a walk over the type's bases comparing names) costs far more than looking
// the answer up: scene-wide searches ask it of every component, most of which are not a T.
template <class T> T* component_as(Component* component) {
    struct Known {
        const std::type_info* type = nullptr;
        bool is_t = false;
        bool exactly_t = false;  // then no cast needs to look at the bases at all
    };
    static thread_local Known known[16];
    const std::type_info& type = typeid(*component);
    Known& slot = known[(reinterpret_cast<std::uintptr_t>(&type) >> 4) % 16];
    if (slot.type != &type) slot = {&type, dynamic_cast<T*>(component) != nullptr, type == typeid(T)};
    if (!slot.is_t) return nullptr;
    if constexpr (std::is_base_of_v<Component, T>)
        if (slot.exactly_t) return static_cast<T*>(component);
    return dynamic_cast<T*>(component);
}

class GameObject final : public Object {
public:
    GameObject(Engine& engine, std::string name);
    ~GameObject() override;

    Engine& engine() const { return engine_; }
    const std::string& name() const { return name_; }
    void set_name(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void set_tag(std::string tag) { tag_ = std::move(tag); }
    bool compare_tag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void set_layer(int layer) { layer_ = layer; }

    bool active_self() const { return active_self_; }
    bool active_in_hierarchy() const { return active_in_hierarchy_; }
    void set_active(bool active);

    // Marked to outlive scene loads (applies to the root the object sits under).
    bool persistent() const;
    // Destruction has been requested and will happen at the end of this frame.
    bool destroy_pending() const { return destroy_pending_; }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    GameObject* parent() const { return parent_; }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    GameObject* root();
    // Slash-separated path of names from the root ("Canvas/Panel/Button").
    std::string path() const;
    void set_parent(GameObject* parent, bool keep_world_position = true);

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    template <class T, class... Args>
    T& add_component(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        attach(std::move(component), component_hooks<T>());
        return ref;
    }
    Component& add_component(const TypeInfo& type);

    template <class T> T* get_component() const {
        for (const auto& c : components_)
            if (auto* t = component_as<T>(c.get())) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> get_components() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (auto* t = component_as<T>(c.get())) out.push_back(t);
        return out;
    }
    // Depth-first from this object; inactive objects only when asked for.
    template <class T> T* get_component_in_children(bool include_inactive = false) const {
        if (!include_inactive && !active_in_hierarchy_) return nullptr;
        if (T* t = get_component<T>()) return t;
        for (const auto& child : children_)
            if (T* t = child->get_component_in_children<T>(include_inactive)) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> get_components_in_children(bool include_inactive = false) const {
        std::vector<T*> out;
        collect_in_children<T>(out, include_inactive);
        return out;
    }
    template <class T> T* get_component_in_parent() const {
        for (const GameObject* o = this; o; o = o->parent_)
            if (T* t = o->get_component<T>()) return t;
        return nullptr;
    }

private:
    friend class Engine;
    friend class Component;
    friend class Transform;
    friend struct SceneBuilder;

    template <class T> void collect_in_children(std::vector<T*>& out, bool include_inactive) const {
        if (!include_inactive && !active_in_hierarchy_) return;
        for (const auto& c : components_)
            if (auto* t = component_as<T>(c.get())) out.push_back(t);
        for (const auto& child : children_) child->collect_in_children<T>(out, include_inactive);
    }
    void attach(std::unique_ptr<Component> component, unsigned hooks);

    Engine& engine_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool active_self_ = true;
    bool active_in_hierarchy_ = false;
    bool awake_ = false;  // creation hooks have run
    bool persistent_ = false;
    bool destroy_pending_ = false;
    Transform transform_{*this};
    GameObject* parent_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

// Component's templated helpers need GameObject complete.
template <class T> T* Component::get_component() const { return game_object().get_component<T>(); }

}  // namespace platform
