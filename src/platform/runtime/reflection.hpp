// Reflection: each component type (and each nested record type) registers its exact name, its
// fields and its callable methods. Scene loading, spawning, named messages, delayed calls, UI
// bindings, animation events and the scenario runner all go through these tables.
#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/runtime/value.hpp"

namespace platform {

class Component;

// A value that does not fit a field or argument. The scene loader adds file and object path.
class FieldError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct FieldInfo {
    std::string name;
    std::string kind;  // readable kind, e.g. "float", "array of reference to Transform"
    bool is_static = false;
    bool is_reference = false;  // holds object or component references (remapped when copying)
    std::function<Value(const void* owner)> get;
    std::function<void(void* owner, const Value& value)> set;  // throws FieldError
    // Checks a file value's shape without an object; object paths stand for references.
    std::function<void(const Value& value)> check;
};

struct MethodInfo {
    std::string name;
    int arity = 0;           // 0 or 1
    std::string parameter;   // kind of the one parameter, if any
    std::function<void(void* owner, const Value& argument)> call;  // throws FieldError on a bad argument
};

enum HookBits : unsigned {
    hook_update = 1u << 0,
    hook_late_update = 1u << 1,
    hook_fixed_update = 1u << 2,
};

class TypeInfo {
public:
    std::string name;
    std::type_index type = typeid(void);
    const TypeInfo* base = nullptr;
    bool is_component = false;
    unsigned hooks = 0;
    std::function<std::unique_ptr<Component>()> create;  // components only
    // Reads the owner as `void*` of this exact type from a Component pointer.
    std::function<void*(Component*)> cast;
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;

    const FieldInfo* find_field(std::string_view field_name) const;
    const MethodInfo* find_method(std::string_view method_name) const;
    // Every field, base type's first.
    std::vector<const FieldInfo*> all_fields() const;
    bool is_a(const TypeInfo& other) const;
};

class TypeRegistry {
public:
    static TypeRegistry& instance();
    const TypeInfo* find(std::string_view name) const;
    const TypeInfo* find(std::type_index type) const;
    TypeInfo& add(std::string name, std::type_index type);
    std::vector<const TypeInfo*> all() const;

private:
    std::vector<std::unique_ptr<TypeInfo>> types_;
    std::unordered_map<std::string, TypeInfo*> by_name_;
    std::unordered_map<std::type_index, TypeInfo*> by_type_;
};

// Enums in scene data are written by name; register the names once per enum type.
struct EnumInfo {
    std::string name;
    std::vector<std::pair<std::string, int>> values;
};
void register_enum_info(std::type_index type, EnumInfo info);
const EnumInfo* find_enum_info(std::type_index type);

template <class E>
void register_enum(std::string name, std::vector<std::pair<std::string, E>> values) {
    EnumInfo info{std::move(name), {}};
    for (auto& [value_name, value] : values) info.values.emplace_back(value_name, static_cast<int>(value));
    register_enum_info(typeid(E), std::move(info));
}

}  // namespace platform
