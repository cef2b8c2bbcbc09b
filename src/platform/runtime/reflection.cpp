/*
 * Keeps the tables of registered types and enums and answers lookups in them by name, by
 * `std::type_index` or along a type's chain of bases. The single registry owns its types and hands
 * out plain pointers to them; fields and methods are then found by walking from a type towards its
 * root base. A failed lookup gives null, while a clash of type names throws.
 */
#include "platform/runtime/reflection.hpp"

#include <mutex>

namespace platform {

const FieldInfo* TypeInfo::find_field(std::string_view field_name) const {
    // The most derived type is searched first, so its field hides a base field of the same name;
    // `all_fields` still lists both.
    for (const TypeInfo* t = this; t; t = t->base)
        for (const auto& f : t->fields)
            if (f.name == field_name) return &f;
    return nullptr;
}

const MethodInfo* TypeInfo::find_method(std::string_view method_name) const {
    for (const TypeInfo* t = this; t; t = t->base)
        for (const auto& m : t->methods)
            if (m.name == method_name) return &m;
    return nullptr;
}

std::vector<const FieldInfo*> TypeInfo::all_fields() const {
    std::vector<const FieldInfo*> out;
    if (base) out = base->all_fields();
    for (const auto& f : fields) out.push_back(&f);
    return out;
}

bool TypeInfo::is_a(const TypeInfo& other) const {
    // Compares addresses, which works because `add` keeps one TypeInfo per type. A type counts as
    // its own kind.
    for (const TypeInfo* t = this; t; t = t->base)
        if (t == &other) return true;
    return false;
}

TypeRegistry& TypeRegistry::instance() {
    static TypeRegistry registry;
    return registry;
}

const TypeInfo* TypeRegistry::find(std::string_view name) const {
    auto it = by_name_.find(std::string(name));
    return it == by_name_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::find(std::type_index type) const {
    auto it = by_type_.find(type);
    return it == by_type_.end() ? nullptr : it->second;
}

TypeInfo& TypeRegistry::add(std::string name, std::type_index type) {
    // Registering a type again returns the entry it already has and ignores the new name.
    if (auto it = by_type_.find(type); it != by_type_.end()) return *it->second;
    if (by_name_.count(name)) throw std::logic_error("two types registered under the name " + name);
    auto info = std::make_unique<TypeInfo>();
    info->name = name;
    info->type = type;
    TypeInfo& ref = *info;
    // Held by unique_ptr, so growth of the vector leaves `ref` and the pointers in both maps
    // valid.
    types_.push_back(std::move(info));
    by_name_.emplace(std::move(name), &ref);
    by_type_.emplace(type, &ref);
    return ref;
}

std::vector<const TypeInfo*> TypeRegistry::all() const {
    std::vector<const TypeInfo*> out;
    for (const auto& t : types_) out.push_back(t.get());
    return out;
}

namespace {
std::unordered_map<std::type_index, EnumInfo>& enums() {
    static std::unordered_map<std::type_index, EnumInfo> table;
    return table;
}
}  // namespace

void register_enum_info(std::type_index type, EnumInfo info) { enums()[type] = std::move(info); }

const EnumInfo* find_enum_info(std::type_index type) {
    auto it = enums().find(type);
    return it == enums().end() ? nullptr : &it->second;
}

}  // namespace platform
