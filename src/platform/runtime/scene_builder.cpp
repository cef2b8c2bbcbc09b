/*
 * Turns checked scene and template descriptions into live objects in two passes. The first creates
 * the staged object tree with its components and queues the fields; the second resolves object
 * paths and sets the fields, so a reference may name an object built after its owner. Faults of
 * the second pass are gathered, and if there are any, the built objects are destroyed and one
 * SceneError carries them all. Objects join the scene last: `spawn` does that itself, while a
 * built scene waits for `activate`.
 */
#include "platform/runtime/scene_builder.hpp"

#include <fmt/format.h>

#include "platform/runtime/engine.hpp"
#include "platform/runtime/object_path.hpp"
#include "platform/runtime/reflection.hpp"

namespace platform {

struct SceneBuilder {
    Engine& engine;
    std::vector<GameObject*> scene_roots;  // roots of the outermost file (null base of scope 0)
    GameObject* template_root = nullptr;   // base of scope 0 when spawning a template
    std::vector<std::string> faults;

    // `field` points into the description being built, which must stay alive and unchanged until
    // `assign_fields` is done.
    struct Pending {
        Component* component;
        const FieldDesc* field;
        GameObject* scope_base;  // null: the scene's roots
    };
    std::vector<Pending> pending;

    static std::vector<GameObject*> build_scene(Engine& engine, const SceneDesc& scene);
    static void activate(Engine& engine, const std::vector<GameObject*>& roots);
    // A null `placement` keeps the template's own position and rotation; otherwise it holds both
    // in world space.
    static GameObject& spawn(Engine& engine, const Template& source, GameObject* parent,
                             const std::pair<Vec3, Quat>* placement);

    // `scopes[n]` is the object that paths of scope n start from, with null at 0. Inside a
    // template instance in a scene it is {null, instance root}, and a template nested in that one
    // adds a third entry.
    GameObject& build(const ObjectDesc& d, GameObject* staged_parent, std::vector<GameObject*>& scopes) {
        GameObject& object = engine.create_staged(d.name, staged_parent);
        object.set_tag(d.tag);
        object.set_layer(d.layer);
        object.active_self_ = d.active;
        object.persistent_ = d.persistent;
        object.transform_.local_position_ = d.position;
        object.transform_.local_rotation_ = d.rotation;
        object.transform_.local_scale_ = d.scale;
        if (d.scope_root) scopes.push_back(&object);
        for (const auto& cd : d.components) {
            auto component = cd.type->create();
            component->enabled_ = cd.enabled;
            Component& ref = *component;
            object.attach(std::move(component), cd.type->hooks);
            for (const auto& fd : cd.fields) {
                GameObject* base = fd.scope < int(scopes.size()) ? scopes[fd.scope] : nullptr;
                pending.push_back({&ref, &fd, base});
            }
        }
        for (const auto& child : d.children) build(child, &object, scopes);
        // Siblings built next must not see this instance's root.
        if (d.scope_root) scopes.pop_back();
        return object;
    }

    // The object a reference names: from the scene's roots, or from the root of the template the
    // field was written in. Throws FieldError for a malformed path or one that leads nowhere.
    GameObject* resolve(const std::string& path, GameObject* base) {
        // With "Level/Door" and a null base, "Level" is looked up among the scene's roots and
        // "Door" below it; with a base, both segments are looked up below that base. A miss at
        // either stage leaves `at` null and ends in the throw.
        auto segments = parse_object_path(path);
        if (!segments) throw FieldError(bad_path_message(path));
        std::span<const PathSegment> below(*segments);
        GameObject* at = base;
        if (!at && !below.empty()) {
            const std::size_t root =
                find_segment(scene_roots, below.front(), [](const GameObject* o) -> const std::string& { return o->name(); });
            if (root < scene_roots.size()) at = scene_roots[root];
            below = below.subspan(1);
        }
        if (at) at = find_descendant(*at, below);
        if (!at) throw FieldError(fmt::format("no object at path '{}'", path));
        return at;
    }

    // Copies the value with each object path in it replaced by a Link, going down through arrays
    // and records. One bad path throws before the setter is called, so the whole field stays
    // unset.
    Value resolved(const Value& v, GameObject* base, const FieldDesc& fd) {
        if (auto* p = v.get_if<ObjectPath>()) return Link{resolve(p->path, base)};
        if (auto* array = v.get_if<Value::Array>()) {
            Value::Array out;
            for (const auto& e : *array) out.push_back(resolved(e, base, fd));
            return out;
        }
        if (auto* record = v.get_if<Value::Record>()) {
            Value::Record out;
            for (const auto& [k, e] : *record) out.emplace(k, resolved(e, base, fd));
            return out;
        }
        return v;
    }

    void assign_fields() {
        for (const auto& p : pending) {
            // Caught per field, so that one bad value does not hide the faults after it.
            try {
                // `build` records null for scope 0, as a template's root is only known once it
                // returns. In a scene `template_root` is null too, which makes `resolve` start
                // from the roots.
                GameObject* base = p.field->scope == 0 ? template_root : p.scope_base;
                p.field->field->set(p.component, resolved(p.field->value, base, *p.field));
            } catch (const std::exception& e) {
                faults.push_back(fmt::format("{}: {}", p.field->where, e.what()));
            }
        }
    }
};

std::vector<GameObject*> SceneBuilder::build_scene(Engine& engine, const SceneDesc& scene) {
    SceneBuilder builder{engine, {}, nullptr, {}, {}};
    for (const auto& d : scene.objects) {
        std::vector<GameObject*> scopes{nullptr};
        builder.scene_roots.push_back(&builder.build(d, nullptr, scopes));
    }
    // Needs all roots in `scene_roots`, since a path in the first may name the last.
    builder.assign_fields();
    if (!builder.faults.empty()) {
        for (GameObject* root : builder.scene_roots) engine.destroy_now(*root);
        throw SceneError(std::move(builder.faults));
    }
    return builder.scene_roots;
}

void SceneBuilder::activate(Engine& engine, const std::vector<GameObject*>& roots) {
    // Placing one root runs creation hooks, which may destroy a later one, so each is held by Ref
    // and checked just before its turn.
    std::vector<Ref<GameObject>> refs(roots.begin(), roots.end());
    for (auto& ref : refs)
        if (GameObject* root = ref.get()) engine.place_built(*root, nullptr);
}

GameObject& SceneBuilder::spawn(Engine& engine, const Template& source, GameObject* parent,
                                const std::pair<Vec3, Quat>* placement) {
    SceneBuilder builder{engine, {}, nullptr, {}, {}};
    std::vector<GameObject*> scopes{nullptr};
    GameObject& object = builder.build(source.root, nullptr, scopes);
    builder.template_root = &object;  // scope 0 of a template is its own root
    builder.assign_fields();
    if (!builder.faults.empty()) {
        engine.destroy_now(object);
        throw SceneError(std::move(builder.faults));
    }
    object.set_name(object.name() + "(Clone)");
    if (placement) {
        // Placed before it activates, so its creation hooks see where it is.
        Mat4 to_parent = parent ? parent->transform().world_to_local() : Mat4::identity();
        Quat parent_rotation = parent ? parent->transform().rotation() : Quat::identity();
        // The given place is in world space and the stored one relative to the parent: under an
        // unrotated, unscaled parent at (10, 0, 0), position (12, 0, 0) is stored as (2, 0, 0).
        // The template's scale is kept.
        object.transform_.local_position_ = to_parent.transform_point(placement->first);
        object.transform_.local_rotation_ = parent_rotation.inverse() * placement->second;
    }
    engine.place_built(object, parent);
    return object;
}

std::vector<GameObject*> build_scene_objects(Engine& engine, const SceneDesc& scene) {
    return SceneBuilder::build_scene(engine, scene);
}

void activate_built(Engine& engine, const std::vector<GameObject*>& roots) { SceneBuilder::activate(engine, roots); }

GameObject& spawn(Engine& engine, const Template& source, GameObject* parent) {
    return SceneBuilder::spawn(engine, source, parent, nullptr);
}

GameObject& spawn(Engine& engine, const Template& source, Vec3 position, Quat rotation, GameObject* parent) {
    std::pair<Vec3, Quat> placement{position, rotation};
    return SceneBuilder::spawn(engine, source, parent, &placement);
}

}  // namespace platform
