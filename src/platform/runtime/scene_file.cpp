// Reading scene and template files (JSON). Every fault is collected with file, object path and
// field, so one run of the loader reports all of them.
#include <algorithm>
#include <fstream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/runtime/json_file.hpp"
#include "platform/runtime/object_path.hpp"
#include "platform/runtime/reflection.hpp"
#include "platform/runtime/scene_desc.hpp"

namespace platform {

namespace {
using json = nlohmann::json;

std::string join_faults(const std::vector<std::string>& faults) {
    std::string out;
    for (const auto& f : faults) out += (out.empty() ? "" : "\n") + f;
    return out;
}
}  // namespace

// The base class is initialised before `faults_`, so the text is joined while the parameter still
// holds its strings.
SceneError::SceneError(std::vector<std::string> faults) : std::runtime_error(join_faults(faults)), faults_(std::move(faults)) {}

namespace {

// Templates are read depth first, each instance loading its template before the file around it
// is done. The files being read on this thread, outermost first, let a template that includes
// itself (directly or through others) be reported instead of recursing until the stack runs out.
constexpr std::size_t max_template_depth = 32;

// Works as a stack: `read_template_file` pushes its file for as long as it reads, and
// `read_object` checks `contains` and the depth before it loads a further template. Scene files
// are not entered, so the chain starts with the first template.
struct TemplateChain {
    struct Entry {
        std::filesystem::path key;   // absolute and normalised, so spellings of one file compare equal
        std::filesystem::path file;  // as given; shown in a report only, so worked out only then
    };
    static std::vector<Entry>& entries() {
        // One chain per thread, so two threads reading the same template at once do not look like
        // a template that includes itself.
        thread_local std::vector<Entry> chain;
        return chain;
    }
    // Works on the text of the path: "data/a/../b.json" and "data/b.json" give the same key. If
    // the absolute path cannot be had, the path as given is normalised instead.
    static std::filesystem::path key_of(const std::filesystem::path& file) {
        std::error_code ec;
        std::filesystem::path absolute = std::filesystem::absolute(file, ec);
        return (ec ? file : absolute).lexically_normal();
    }
    static std::string shown_of(const std::filesystem::path& file) {
        std::filesystem::path relative = key_of(file).lexically_relative(key_of(Assets::root()));
        // An empty result or a leading ".." means the file is not below the asset root. With the
        // root at "/game/data", "/game/data/t/a.json" is shown as "t/a.json", while "/game/b.json"
        // is shown as given.
        bool inside = !relative.empty() && *relative.begin() != "..";
        return (inside ? relative : file).generic_string();
    }
    // "a.json → b.json → a.json" from the first sight of `next` on, or the whole chain then `next`.
    static std::string describe(const std::filesystem::path& next) {
        const auto& chain = entries();
        const auto key = key_of(next);
        auto from = std::find_if(chain.begin(), chain.end(), [&](const Entry& e) { return e.key == key; });
        if (from == chain.end()) from = chain.begin();
        std::string out;
        for (auto it = from; it != chain.end(); ++it) out += shown_of(it->file) + " → ";
        return out + shown_of(next);
    }
    static bool contains(const std::filesystem::path& file) {
        const auto key = key_of(file);
        return std::any_of(entries().begin(), entries().end(), [&](const Entry& e) { return e.key == key; });
    }

    // Marks a template file as being read for as long as the guard lives.
    struct Reading {
        explicit Reading(const std::filesystem::path& file) { entries().push_back({key_of(file), file}); }
        // Runs on a throw as well, so a template that fails to read does not stay marked. Guards
        // nest, which makes the last entry this guard's own.
        ~Reading() { entries().pop_back(); }
        Reading(const Reading&) = delete;
        Reading& operator=(const Reading&) = delete;
    };
};

// Reads the objects of one file. Its methods note a fault and carry on with a partly filled
// description; that never gets out, since both functions that create a Reader throw when `faults`
// is not empty. A template used in the file is read by a Reader of its own, and its failure
// arrives here as an exception that becomes one fault.
struct Reader {
    std::string file;
    std::vector<std::string> faults;

    void fault(const std::string& object_path, const std::string& message) {
        faults.push_back(fmt::format("{}: {}: {}", file, object_path.empty() ? "(file)" : object_path, message));
    }

    template <class F> void read_vector(const json& j, const char* key, F& out, const std::string& path) {
        // An absent key leaves `out` alone, which is what keeps a template's value when an
        // instance or override does not mention it.
        if (!j.contains(key)) return;
        const json& v = j[key];
        if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number()) {
            fault(path, fmt::format("'{}' must be [x, y, z] numbers", key));
            return;
        }
        out = F{v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
    }

    void read_properties(const json& j, ObjectDesc& d, const std::string& path) {
        if (j.contains("name")) {
            if (j["name"].is_string() && !j["name"].get<std::string>().empty()) d.name = j["name"].get<std::string>();
            else fault(path, "'name' must be non-empty text");
        }
        if (j.contains("tag")) {
            if (j["tag"].is_string()) d.tag = j["tag"].get<std::string>();
            else fault(path, "'tag' must be text");
        }
        if (j.contains("layer")) {
            // A layer written as 3.0 is a fault too, since the JSON library holds it as a float.
            if (j["layer"].is_number_integer() && j["layer"].get<int>() >= 0 && j["layer"].get<int>() <= 31)
                d.layer = j["layer"].get<int>();
            else fault(path, "'layer' must be a whole number from 0 to 31");
        }
        if (j.contains("active")) {
            if (j["active"].is_boolean()) d.active = j["active"].get<bool>();
            else fault(path, "'active' must be true or false");
        }
        if (j.contains("persistent")) {
            if (j["persistent"].is_boolean()) d.persistent = j["persistent"].get<bool>();
            else fault(path, "'persistent' must be true or false");
        }
        read_vector(j, "position", d.position, path);
        Vec3 euler{};
        bool has_rotation = j.contains("rotation");
        read_vector(j, "rotation", euler, path);
        // Only when the key is there: the zero `euler` would otherwise reset the rotation taken
        // from a template.
        if (has_rotation) d.rotation = Quat::euler(euler);
        read_vector(j, "scale", d.scale, path);
    }

    // Reads fields of a component into `c`, replacing values already there.
    void read_fields(const json& j, ComponentDesc& c, int scope, const std::string& path) {
        // Left as it is when absent, so overriding a field of a disabled template component does
        // not enable it.
        if (j.contains("enabled")) {
            if (j["enabled"].is_boolean()) c.enabled = j["enabled"].get<bool>();
            else fault(path, fmt::format("{}.enabled must be true or false", c.type->name));
        }
        for (const auto& [key, value] : j.items()) {
            // These two keys have a fixed meaning, so a field with either name cannot be set from
            // a file.
            if (key == "type" || key == "enabled") continue;
            std::string where = fmt::format("{}.{}", c.type->name, key);
            const FieldInfo* field = c.type->find_field(key);
            // Fields of base types are found as well; static ones are reported as if they did not
            // exist.
            if (!field || field->is_static) {
                fault(path, fmt::format("{}: {} has no field '{}'", where, c.type->name, key));
                continue;
            }
            Value v = json_to_value(value, true);
            try {
                // Only the shape can be checked here. Whether an object path leads anywhere is
                // found out in building, which reports it with the `where` text stored below.
                field->check(v);
            } catch (const FieldError& e) {
                fault(path, fmt::format("{}: {}", where, e.what()));
                continue;
            }
            FieldDesc fd{field, std::move(v), scope, fmt::format("{}: {}: {}", file, path, where)};
            auto existing = std::find_if(c.fields.begin(), c.fields.end(), [&](auto& f) { return f.field == field; });
            // The whole entry is replaced, scope included, so paths in the new value start from
            // the root of the file that wrote it. A template field at scope 1 that the scene
            // overrides goes to scope 0.
            if (existing != c.fields.end()) *existing = std::move(fd);
            else c.fields.push_back(std::move(fd));
        }
    }

    const TypeInfo* component_type(const json& j, const std::string& path) {
        if (!j.is_object() || !j.contains("type") || !j["type"].is_string()) {
            fault(path, "each component needs a \"type\"");
            return nullptr;
        }
        const std::string name = j["type"].get<std::string>();
        const TypeInfo* type = TypeRegistry::instance().find(name);
        if (!type || !type->is_component) {
            fault(path, fmt::format("unknown component type '{}'", name));
            return nullptr;
        }
        return type;
    }

    // Adds components to `d`; a type already on the object (from a template) is overridden.
    void read_components(const json& j, ObjectDesc& d, int scope, const std::string& path, bool merge) {
        if (!j.contains("components")) return;
        if (!j["components"].is_array()) {
            fault(path, "'components' must be an array");
            return;
        }
        // Without `merge`, two entries of one type make two components. With it, an entry changes
        // the first component of its type and is added only if there is none.
        for (const auto& cj : j["components"]) {
            const TypeInfo* type = component_type(cj, path);
            if (!type) continue;
            ComponentDesc* target = nullptr;
            if (merge)
                for (auto& existing : d.components)
                    if (existing.type == type) {
                        target = &existing;
                        break;
                    }
            if (!target) {
                d.components.push_back(ComponentDesc{type, true, {}});
                target = &d.components.back();
            }
            read_fields(cj, *target, scope, path);
        }
    }

    // Makes room for the scope of the file around a template. The template's own fields are read
    // at scope 0 and those of a template inside it sit at 1; used in a scene, they become 1 and 2.
    static void shift_scopes(ObjectDesc& d, int by) {
        for (auto& c : d.components)
            for (auto& f : c.fields) f.scope += by;
        for (auto& child : d.children) shift_scopes(child, by);
    }

    // The object of a template an override names; null when there is none. `relative` has been
    // checked by parse_object_path.
    static ObjectDesc* descend(ObjectDesc& root, const std::vector<PathSegment>& relative) {
        // An empty path names the root itself. Names are compared as they stand now, so once an
        // override has renamed an object, later ones must use the new name.
        ObjectDesc* at = &root;
        for (const PathSegment& segment : relative) {
            std::size_t i = find_segment(at->children, segment, [](const ObjectDesc& c) -> const std::string& { return c.name; });
            if (i == at->children.size()) return nullptr;
            at = &at->children[i];
        }
        return at;
    }

    void check_keys(const json& j, std::initializer_list<const char*> allowed, const std::string& path) {
        for (const auto& [key, value] : j.items())
            if (std::find_if(allowed.begin(), allowed.end(), [&key = key](const char* a) { return key == a; }) == allowed.end())
                fault(path, fmt::format("unknown key '{}'", key));
    }

    // The scene and template readers start at scope 0 and children get the same number, so what is
    // written in one file shares one scope; higher ones come from `shift_scopes`. After a fault
    // that leaves nothing to go on with, the object is returned as far as it got.
    ObjectDesc read_object(const json& j, int scope, const std::string& parent_path) {
        ObjectDesc d;
        if (!j.is_object()) {
            fault(parent_path, "an object must be a JSON object");
            return d;
        }
        std::string label = j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>() : "?";
        std::string path = parent_path.empty() ? label : parent_path + "/" + label;
        if (j.contains("template")) {
            check_keys(j, {"template", "name", "tag", "layer", "active", "persistent", "position", "rotation", "scale",
                           "components", "children", "overrides"},
                       path);
            if (!j["template"].is_string()) {
                fault(path, "'template' must be a path under data/");
                return d;
            }
            const std::string template_path = j["template"].get<std::string>();
            const std::filesystem::path template_file = Assets::resolve(template_path);
            // Has to come before the load, which would otherwise start reading the same file
            // inside itself.
            if (TemplateChain::contains(template_file)) {
                fault(path, "template includes itself: " + TemplateChain::describe(template_file));
                return d;
            }
            // With 32 templates open the next one is refused; the scene file is not counted.
            if (TemplateChain::entries().size() >= max_template_depth) {
                fault(path, fmt::format("templates nested more than {} deep: {}", max_template_depth,
                                        TemplateChain::describe(template_file)));
                return d;
            }
            try {
                // Copies the tree, so the changes below stay with this instance and the loaded
                // Template keeps its values.
                d = Assets::load<Template>(template_path)->root;
            } catch (const std::exception& e) {
                fault(path, fmt::format("template: {}", e.what()));
                return d;
            }
            // Done before anything of this file is added to `d`: the instance's own components,
            // overrides and children belong to `scope` and must not be shifted.
            shift_scopes(d, scope + 1);
            d.scope_root = true;
            if (label == "?") path = parent_path.empty() ? d.name : parent_path + "/" + d.name;
            read_properties(j, d, path);
            read_components(j, d, scope, path, true);
            // Applied before the instance's own children are added, so an override reaches only
            // objects of the template.
            if (j.contains("overrides")) {
                if (!j["overrides"].is_array()) fault(path, "'overrides' must be an array");
                else
                    for (const auto& oj : j["overrides"]) read_override(oj, d, scope, path);
            }
        } else {
            check_keys(j, {"name", "tag", "layer", "active", "persistent", "position", "rotation", "scale", "components",
                           "children"},
                       path);
            if (!j.contains("name")) fault(path, "every object needs a \"name\"");
            read_properties(j, d, path);
            read_components(j, d, scope, path, false);
        }
        if (j.contains("children")) {
            if (!j["children"].is_array()) fault(path, "'children' must be an array");
            else
                for (const auto& cj : j["children"]) d.children.push_back(read_object(cj, scope, path));
        }
        return d;
    }

    void read_override(const json& oj, ObjectDesc& root, int scope, const std::string& path) {
        if (!oj.is_object() || !oj.contains("path") || !oj["path"].is_string()) {
            fault(path, "each override needs a \"path\" inside the template");
            return;
        }
        // "persistent" and "children" are allowed on an instance but not here, and are reported as
        // unknown keys.
        check_keys(oj, {"path", "name", "tag", "layer", "active", "position", "rotation", "scale", "components"}, path);
        std::string relative = oj["path"].get<std::string>();
        auto segments = parse_object_path(relative);
        if (!segments) {
            fault(path, "override: " + bad_path_message(relative));
            return;
        }
        ObjectDesc* target = descend(root, *segments);
        std::string target_path = relative.empty() ? path : path + "/" + relative;
        if (!target) {
            fault(path, fmt::format("override: the template has no object '{}'", relative));
            return;
        }
        read_properties(oj, *target, target_path);
        read_components(oj, *target, scope, target_path, true);
    }
};

// Unreadable or malformed JSON is a fault of the file like any other.
json parse_json_file(const std::filesystem::path& file) {
    try {
        return read_json_file(file);
    } catch (const JsonFileError& e) {
        throw SceneError({e.what()});
    }
}

}  // namespace

SceneDesc read_scene_file(const std::filesystem::path& file, const std::string& scene_name,
                          const std::function<void(float)>& progress) {
    json j = parse_json_file(file);
    if (progress) progress(0.3f);
    Reader reader{file.string(), {}};
    SceneDesc scene{scene_name, file.string(), {}};
    if (!j.is_object() || !j.contains("objects") || !j["objects"].is_array())
        throw SceneError({file.string() + ": a scene file needs an \"objects\" array"});
    const std::size_t count = j["objects"].size();
    std::size_t done = 0;
    for (const auto& oj : j["objects"]) {
        scene.objects.push_back(reader.read_object(oj, 0, ""));
        // Climbs from 0.3 after parsing to 0.9 with the last object: four objects give 0.45, 0.6,
        // 0.75 and 0.9. An empty array skips the loop, so `count` is not zero when it divides.
        if (progress) progress(0.3f + 0.6f * float(++done) / float(count));
    }
    if (!reader.faults.empty()) throw SceneError(std::move(reader.faults));
    return scene;
}

std::shared_ptr<Template> read_template_file(const std::filesystem::path& file) {
    // Declared first, so the file is on the chain until the whole tree, with the templates inside
    // it, has been read.
    TemplateChain::Reading reading(file);
    json j = parse_json_file(file);
    Reader reader{file.string(), {}};
    auto result = std::make_shared<Template>();
    // Scope 0 stands for this template's own root here; an instance in another file shifts it, and
    // a direct spawn uses it as it is.
    result->root = reader.read_object(j, 0, "");
    if (!reader.faults.empty()) throw SceneError(std::move(reader.faults));
    return result;
}

namespace {
// Constructed during static initialisation, tying Template assets to `read_template_file`; this is
// how `Assets::load<Template>` in `read_object` leads back into the reader.
const AssetLoaderRegistration<Template> template_loader(
    [](const std::filesystem::path& file) { return read_template_file(file); });
}

}  // namespace platform
