// Spawning copies of objects: a deep copy of the hierarchy whose references into the copied tree
// point to the copies.
#include <unordered_map>

#include "platform/runtime/engine.hpp"
#include "platform/runtime/reflection.hpp"
#include "platform/services/log.hpp"

namespace platform {

// ---- copies -------------------------------------------------------------------------------------

namespace {
// Rewrites links in place, descending through arrays and records, so a link buried in a list of
// records is found too. A target that is not in the map lies outside the copied tree and is left
// alone, so the copy shares it with the original.
void remap(Value& value, const std::unordered_map<Object*, Object*>& copies) {
    if (auto* link = value.get_if<Link>()) {
        if (auto it = copies.find(link->target); it != copies.end()) link->target = it->second;
    } else if (auto* array = value.get_if<Value::Array>()) {
        for (auto& element : *array) remap(element, copies);
    } else if (auto* record = value.get_if<Value::Record>()) {
        for (auto& [key, element] : *record) remap(element, copies);
    }
}
}  // namespace

// Builds the objects and components, parents before children, and notes each pair in copies. Field
// values are left for instantiate_at: a field may link to an object further down the tree that has
// no copy yet.
GameObject& Engine::copy_tree(GameObject& original, GameObject* staged_parent,
                              std::unordered_map<Object*, Object*>& copies) {
    GameObject& copy = create_staged(original.name(), staged_parent);
    copies[&original] = &copy;
    copy.tag_ = original.tag_;
    copy.layer_ = original.layer_;
    copy.active_self_ = original.active_self_;
    copy.transform_.local_position_ = original.transform_.local_position_;
    copy.transform_.local_rotation_ = original.transform_.local_rotation_;
    copy.transform_.local_scale_ = original.transform_.local_scale_;
    for (const auto& component : original.components_) {
        const TypeInfo* type = component->type_;
        if (!type || !type->create) {
            log::error("Cannot copy component {} of '{}': its type is not registered", component->type_name(),
                       original.path());
            // A skipped component gets no entry in the map, so links to it from the copied tree go
            // on pointing at the original component.
            continue;
        }
        auto created = type->create();
        created->enabled_ = component->enabled_;
        // The pointer must be noted before the next line moves ownership away.
        copies[component.get()] = created.get();
        copy.attach(std::move(created), type->hooks);
    }
    for (const auto& child : original.children_) copy_tree(*child, &copy, copies);
    return copy;
}

GameObject& Engine::instantiate(GameObject& original, GameObject* parent) {
    return instantiate_at(original, parent, nullptr);
}

GameObject& Engine::instantiate(GameObject& original, Vec3 position, Quat rotation, GameObject* parent) {
    std::pair<Vec3, Quat> placement{position, rotation};
    return instantiate_at(original, parent, &placement);
}

GameObject& Engine::instantiate_at(GameObject& original, GameObject* parent, const std::pair<Vec3, Quat>* placement) {
    std::unordered_map<Object*, Object*> copies;
    GameObject& copy = copy_tree(original, nullptr, copies);
    copy.set_name(original.name() + "(Clone)");
    for (auto& [from, to] : copies) {
        auto* source = dynamic_cast<Component*>(from);
        // The map holds game objects as well as components, and the fields copied here belong to
        // components. A component's entry maps to a component of the same type, which the
        // static_cast relies on.
        if (!source) continue;
        auto* target = static_cast<Component*>(to);
        for (const FieldInfo* field : source->type_->all_fields()) {
            if (field->is_static) continue;
            Value value = field->get(source);
            remap(value, copies);
            // A field that refuses its value is logged and skipped, so the remaining fields are
            // still copied.
            try {
                field->set(target, value);
            } catch (const std::exception& e) {
                log::error("Copying {}.{} of '{}': {}", source->type_name(), field->name, original.path(), e.what());
            }
        }
    }
    // Place the copy before it activates, so its creation hooks see where it is.
    Transform& t = copy.transform_;
    // The placement is in world space while the transform stores local values. With an unrotated,
    // unscaled parent at (10, 0, 0), a placement at (12, 0, 0) becomes the local position (2, 0,
    // 0).
    if (placement) {
        Mat4 to_parent = parent ? parent->transform_.world_to_local() : Mat4::identity();
        Quat parent_rotation = parent ? parent->transform_.rotation() : Quat::identity();
        t.local_position_ = to_parent.transform_point(placement->first);
        t.local_rotation_ = parent_rotation.inverse() * placement->second;
    } else if (!parent) {
        // A copy without a parent takes the original's world pose. Given a parent but no
        // placement, it keeps the local values set by copy_tree.
        t.local_position_ = original.transform_.position();
        t.local_rotation_ = original.transform_.rotation();
    }
    place_built(copy, parent);
    return copy;
}

}  // namespace platform
