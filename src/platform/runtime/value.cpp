/*
 * Describes a dynamically typed value as text, either by naming its kind or by rendering its
 * contents. Both functions visit the variant and pick a branch at compile time from the exact type
 * held. Rendering recurses through arrays and records, so nested values come out in full.
 */
#include "platform/runtime/value.hpp"

#include <fmt/format.h>

#include "platform/runtime/object.hpp"

namespace platform {

// Whole and fractional numbers share one name. The final branch stands for Record, so a type newly
// added to the variant would be called a record until it gets a branch of its own.
std::string Value::kind_name() const {
    return std::visit(
        [](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>) return "nothing";
            else if constexpr (std::is_same_v<T, bool>) return "bool";
            else if constexpr (std::is_same_v<T, std::int64_t> || std::is_same_v<T, double>) return "number";
            else if constexpr (std::is_same_v<T, std::string>) return "text";
            else if constexpr (std::is_same_v<T, Vec2>) return "vector2";
            else if constexpr (std::is_same_v<T, Vec3>) return "vector3";
            else if constexpr (std::is_same_v<T, Vec4>) return "vector4";
            else if constexpr (std::is_same_v<T, Color>) return "colour";
            else if constexpr (std::is_same_v<T, Link>) return "reference";
            else if constexpr (std::is_same_v<T, ObjectPath>) return "object path";
            else if constexpr (std::is_same_v<T, AssetLink>) return "asset";
            else if constexpr (std::is_same_v<T, Array>) return "array";
            else return "record";
        },
        data_);
}

// An empty value, an empty link and an empty asset link all render as null, though kind_name()
// tells them apart. A link that is set is dereferenced for its slot, so its target must still be
// alive. Text is quoted but not escaped.
std::string Value::to_string() const {
    return std::visit(
        [](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>) return "null";
            else if constexpr (std::is_same_v<T, bool>) return v ? "true" : "false";
            else if constexpr (std::is_same_v<T, std::int64_t>) return fmt::format("{}", v);
            else if constexpr (std::is_same_v<T, double>) return fmt::format("{}", v);
            else if constexpr (std::is_same_v<T, std::string>) return fmt::format("\"{}\"", v);
            else if constexpr (std::is_same_v<T, Vec2>) return fmt::format("({}, {})", v.x, v.y);
            else if constexpr (std::is_same_v<T, Vec3>) return fmt::format("({}, {}, {})", v.x, v.y, v.z);
            else if constexpr (std::is_same_v<T, Vec4>) return fmt::format("({}, {}, {}, {})", v.x, v.y, v.z, v.w);
            else if constexpr (std::is_same_v<T, Color>) return fmt::format("rgba({}, {}, {}, {})", v.r, v.g, v.b, v.a);
            else if constexpr (std::is_same_v<T, Link>) return v.target ? fmt::format("<object {}>", v.target->slot()) : "null";
            else if constexpr (std::is_same_v<T, ObjectPath>) return fmt::format("<path {}>", v.path);
            else if constexpr (std::is_same_v<T, AssetLink>) return v.asset ? "<asset>" : "null";
            else if constexpr (std::is_same_v<T, Array>) {
                std::string out = "[";
                // The separator goes before each element but the first: the number 1 and the text
                // a give [1, "a"], and an empty array gives [].
                for (std::size_t i = 0; i < v.size(); ++i) out += (i ? ", " : "") + v[i].to_string();
                return out + "]";
            } else {
                std::string out = "{";
                bool first = true;
                // The map iterates in key order, not insertion order, so equal records render
                // alike: b = 1 added before a = true gives {a: true, b: 1}. Keys are left
                // unquoted.
                for (const auto& [key, value] : v) {
                    out += (first ? "" : ", ") + key + ": " + value.to_string();
                    first = false;
                }
                return out + "}";
            }
        },
        data_);
}

}  // namespace platform
