// A scene or template file read and checked, ready to be built into objects. Reading happens on
// any thread; building (scene_builder) on the main thread.
#pragma once

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/math/quaternion.hpp"
#include "platform/math/vector.hpp"
#include "platform/runtime/assets.hpp"
#include "platform/runtime/value.hpp"

namespace platform {

class TypeInfo;
struct FieldInfo;

// A faulty scene or template file: one line per fault, each naming file, object path and field.
class SceneError : public std::runtime_error {
public:
    explicit SceneError(std::vector<std::string> faults);
    const std::vector<std::string>& faults() const { return faults_; }

private:
    std::vector<std::string> faults_;
};

struct FieldDesc {
    const FieldInfo* field = nullptr;
    Value value;
    // Which file's root the value's object paths start from: 0 is the outermost file, each
    // template instance level adds one.
    int scope = 0;
    std::string where;  // "file: object path: Component.field", for faults found while building
};

struct ComponentDesc {
    const TypeInfo* type = nullptr;
    bool enabled = true;
    std::vector<FieldDesc> fields;
};

struct ObjectDesc {
    std::string name;
    std::string tag = "Untagged";
    int layer = 0;
    bool active = true;
    bool persistent = false;
    Vec3 position{};
    Quat rotation{};
    Vec3 scale{1, 1, 1};
    std::vector<ComponentDesc> components;
    std::vector<ObjectDesc> children;
    bool scope_root = false;  // the root of a template instance: paths of the next scope start here
};

struct SceneDesc {
    std::string name;
    std::string file;
    std::vector<ObjectDesc> objects;
};

// A template file: one object tree that can be spawned many times.
class Template : public Asset {
public:
    ObjectDesc root;
};

// Reads and checks a scene file; throws SceneError (every fault found) or AssetError.
SceneDesc read_scene_file(const std::filesystem::path& file, const std::string& scene_name,
                          const std::function<void(float)>& progress = {});
// Reads and checks a template file.
std::shared_ptr<Template> read_template_file(const std::filesystem::path& file);

}  // namespace platform
