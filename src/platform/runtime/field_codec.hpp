// Conversions between field types and Values. Every kind of field that scene data can assign has
// a codec: numbers, bools, text, vectors, colours, rotations, enums, references to objects,
// components and assets, arrays and nested records.
#pragma once

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include <fmt/format.h>

#include "platform/math/quaternion.hpp"
#include "platform/runtime/assets.hpp"
#include "platform/runtime/game_object.hpp"
#include "platform/runtime/reflection.hpp"

namespace platform {

// Each codec offers four static functions: kind names the type for messages, from_value reads,
// to_value writes and check tests a value without a target. The second parameter exists for the
// enable_if conditions below. A type that matches no specialisation fails to compile when its
// codec is used.
template <class F, class = void> struct FieldCodec;  // no codec: the field type cannot be reflected

namespace codec_detail {
// Being noreturn, it lets callers test a pointer, call this on failure and then use the pointer
// without an else branch.
[[noreturn]] inline void mismatch(const char* expected, const Value& v) {
    throw FieldError(fmt::format("expected {}, found {} {}", expected, v.kind_name(), v.to_string()));
}
inline double number(const Value& v, const char* expected) {
    if (!v.is_number()) mismatch(expected, v);
    return v.as_number();
}
// Both bounds are inclusive: with 3 and 4, arrays of three or four numbers pass. An element that
// is not a number is reported with the same expected text, but it is the element that is shown as
// found.
inline std::vector<float> floats(const Value& v, std::size_t min_count, std::size_t max_count, const char* expected) {
    const auto* array = v.get_if<Value::Array>();
    if (!array || array->size() < min_count || array->size() > max_count) mismatch(expected, v);
    std::vector<float> out;
    for (const auto& e : *array) out.push_back(float(number(e, expected)));
    return out;
}
// Records are read field by field through their registered type.
void record_from_value(const TypeInfo& type, void* owner, const Value& v);
Value record_to_value(const TypeInfo& type, const void* owner);
void record_check(const TypeInfo& type, const Value& v);
const TypeInfo& record_type(std::type_index type, const char* cpp_name);
}  // namespace codec_detail

// A method argument that takes whatever value it is sent (input messages, for instance).
template <> struct FieldCodec<Value> {
    static std::string kind() { return "any value"; }
    static void from_value(Value& out, const Value& v) { out = v; }
    static Value to_value(const Value& v) { return v; }
    static void check(const Value&) {}
};

// Just a stored bool is taken; numbers such as 0 and 1 are refused, not converted.
template <> struct FieldCodec<bool> {
    static std::string kind() { return "bool"; }
    static void from_value(bool& out, const Value& v) {
        if (auto* b = v.get_if<bool>()) out = *b;
        else codec_detail::mismatch("a bool", v);
    }
    static Value to_value(bool v) { return v; }
    // Converts into a local that is thrown away, so check accepts exactly what from_value accepts.
    // The simple codecs below do the same.
    static void check(const Value& v) { bool b; from_value(b, v); }
};

// bool counts as an integral type in C++, so it is excluded here and keeps its own codec.
template <class I>
struct FieldCodec<I, std::enable_if_t<std::is_integral_v<I> && !std::is_same_v<I, bool>>> {
    static std::string kind() { return "int"; }
    static void from_value(I& out, const Value& v) {
        double d = codec_detail::number(v, "a whole number");
        // 3.0 passes as 3, while 3.5 is refused. NaN is refused here too, since it never equals
        // itself.
        if (std::floor(d) != d) codec_detail::mismatch("a whole number", v);
        // The range is that of the field's own type: 300 fits an int but not an 8-bit unsigned
        // field. The test must precede the cast, because converting an out-of-range double to an
        // integer is undefined. Infinity passes the whole-number test and is caught here.
        if (d < double(std::numeric_limits<I>::min()) || d > double(std::numeric_limits<I>::max()))
            throw FieldError(fmt::format("{} is out of range for an int", v.to_string()));
        out = static_cast<I>(d);
    }
    static Value to_value(I v) { return std::int64_t(v); }
    static void check(const Value& v) { I i; from_value(i, v); }
};

template <class F>
struct FieldCodec<F, std::enable_if_t<std::is_floating_point_v<F>>> {
    static std::string kind() { return "float"; }
    static void from_value(F& out, const Value& v) {
        double d = codec_detail::number(v, "a number");
        // Keeps NaN and infinity out of fields, where they would spread through later arithmetic.
        if (!std::isfinite(d)) throw FieldError("the number must be finite");
        out = static_cast<F>(d);
    }
    static Value to_value(F v) { return double(v); }
    static void check(const Value& v) { F f; from_value(f, v); }
};

template <> struct FieldCodec<std::string> {
    static std::string kind() { return "text"; }
    static void from_value(std::string& out, const Value& v) {
        if (auto* s = v.get_if<std::string>()) out = *s;
        else codec_detail::mismatch("text", v);
    }
    static Value to_value(const std::string& v) { return v; }
    static void check(const Value& v) { std::string s; from_value(s, v); }
};

template <> struct FieldCodec<Vec2> {
    static std::string kind() { return "vector2"; }
    static void from_value(Vec2& out, const Value& v) {
        // A value that already holds a vector is copied as it is; otherwise an array of exactly
        // two numbers is needed. The Vec3 and Vec4 codecs follow the same pattern.
        if (auto* p = v.get_if<Vec2>()) { out = *p; return; }
        auto f = codec_detail::floats(v, 2, 2, "[x, y]");
        out = {f[0], f[1]};
    }
    // Written as a plain array, which from_value reads back through its second route.
    static Value to_value(Vec2 v) { return Value::Array{double(v.x), double(v.y)}; }
    static void check(const Value& v) { Vec2 x; from_value(x, v); }
};

template <> struct FieldCodec<Vec3> {
    static std::string kind() { return "vector3"; }
    static void from_value(Vec3& out, const Value& v) {
        if (auto* p = v.get_if<Vec3>()) { out = *p; return; }
        auto f = codec_detail::floats(v, 3, 3, "[x, y, z]");
        out = {f[0], f[1], f[2]};
    }
    static Value to_value(Vec3 v) { return Value::Array{double(v.x), double(v.y), double(v.z)}; }
    static void check(const Value& v) { Vec3 x; from_value(x, v); }
};

template <> struct FieldCodec<Vec4> {
    static std::string kind() { return "vector4"; }
    static void from_value(Vec4& out, const Value& v) {
        if (auto* p = v.get_if<Vec4>()) { out = *p; return; }
        auto f = codec_detail::floats(v, 4, 4, "[x, y, z, w]");
        out = {f[0], f[1], f[2], f[3]};
    }
    static Value to_value(Vec4 v) { return Value::Array{double(v.x), double(v.y), double(v.z), double(v.w)}; }
    static void check(const Value& v) { Vec4 x; from_value(x, v); }
};

// Colours: [r, g, b] or [r, g, b, a] in 0…1, or "#rrggbb" / "#rrggbbaa".
template <> struct FieldCodec<Color> {
    static std::string kind() { return "colour"; }
    static void from_value(Color& out, const Value& v);
    // Alpha is written even when it is 1, so a colour given as text or as three numbers comes out
    // as four numbers.
    static Value to_value(Color v) { return Value::Array{double(v.r), double(v.g), double(v.b), double(v.a)}; }
    static void check(const Value& v) { Color c; from_value(c, v); }
};

// Rotations are written as Euler angles in degrees.
template <> struct FieldCodec<Quat> {
    static std::string kind() { return "rotation"; }
    static void from_value(Quat& out, const Value& v) {
        Vec3 e;
        // Going through the Vec3 codec means that a stored Vec3 and an [x, y, z] array both work
        // as angles, with the same errors for bad input.
        FieldCodec<Vec3>::from_value(e, v);
        out = Quat::euler(e);
    }
    static Value to_value(Quat v) { return FieldCodec<Vec3>::to_value(v.euler_angles()); }
    static void check(const Value& v) { Quat q; from_value(q, v); }
};

// Reads an enum from a name or a number. Registration of the enum is optional: without it numbers
// are accepted unchecked, names are refused, and values are written as numbers.
template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static std::string kind() {
        const EnumInfo* info = find_enum_info(typeid(E));
        return info ? "enum " + info->name : "enum";
    }
    static void from_value(E& out, const Value& v) {
        const EnumInfo* info = find_enum_info(typeid(E));
        if (auto* s = v.get_if<std::string>()) {
            // Names must match exactly, including case. When none does, the error lists the
            // registered names.
            if (info)
                for (auto& [name, value] : info->values)
                    if (name == *s) { out = static_cast<E>(value); return; }
            std::string names;
            if (info)
                for (auto& [name, value] : info->values) names += (names.empty() ? "" : ", ") + name;
            throw FieldError(fmt::format("'{}' is not one of: {}", *s, names));
        }
        int i = 0;
        // Reuses the int codec, so 1.5 or a number beyond the range of int is refused before the
        // enum is consulted.
        FieldCodec<int>::from_value(i, v);
        if (info) {
            // With registered values 0, 1 and 2, the number 5 is refused. This also refuses a
            // combination of flags that has no entry of its own.
            bool known = false;
            for (auto& [name, value] : info->values) known |= value == i;
            if (!known) throw FieldError(fmt::format("{} is not a value of {}", i, info->name));
        }
        out = static_cast<E>(i);
    }
    static Value to_value(E v) {
        // The first name with this value wins, so two names for one value are both written as the
        // earlier one. A value without a name falls through to its number.
        if (const EnumInfo* info = find_enum_info(typeid(E)))
            for (auto& [name, value] : info->values)
                if (value == static_cast<int>(v)) return name;
        return std::int64_t(static_cast<int>(v));
    }
    static void check(const Value& v) { E e; from_value(e, v); }
};

// References: null, a resolved Link, or (when checking a file) an object path. A reference to
// a component type picks the first component of that type on the referenced object.
template <class T> struct FieldCodec<Ref<T>> {
    static std::string kind() {
        if constexpr (std::is_same_v<T, GameObject>) return "reference to object";
        else {
            const TypeInfo* type = TypeRegistry::instance().find(typeid(T));
            // The target type may not be registered when this is called, so the name falls back to
            // the C++ one.
            return "reference to " + (type ? type->name : demangled_name(typeid(T)));
        }
    }
    // Tries the link's target itself first, then the object it belongs to. An empty value or a
    // link without a target clears the reference and is not an error.
    static void from_value(Ref<T>& out, const Value& v) {
        if (v.empty()) { out.reset(); return; }
        const Link* link = v.get_if<Link>();
        if (!link) codec_detail::mismatch("a reference", v);
        if (!link->target) { out.reset(); return; }
        // The cast also accepts derived types, so a link to a particular component is kept even
        // when its object holds an earlier one that would fit.
        if (T* direct = dynamic_cast<T*>(link->target)) { out = Ref<T>(direct); return; }
        if constexpr (!std::is_same_v<T, GameObject>) {
            GameObject* object = dynamic_cast<GameObject*>(link->target);
            if (!object) {
                // A link to a component of another type stands for its object, so the search below
                // can find a T beside it.
                if (auto* c = dynamic_cast<Component*>(link->target)) object = &c->game_object();
            }
            if (object) {
                if (T* found = object->get_component<T>()) { out = Ref<T>(found); return; }
                // "reference to " is 13 characters long, so the substr leaves just the type name
                // for the message.
                throw FieldError(fmt::format("'{}' has no {}", object->path(), kind().substr(13)));
            }
        } else if (auto* c = dynamic_cast<Component*>(link->target)) {
            // The reverse case: an object reference given a component takes the object that owns
            // it.
            out = Ref<T>(&c->game_object());
            return;
        }
        throw FieldError("the reference points to the wrong kind of thing");
    }
    static Value to_value(const Ref<T>& v) { return Link{v.get()}; }
    // Looser than from_value on purpose of its input: an object path passes here, though
    // from_value accepts only resolved links. Whether the target has the right type is not tested
    // until the value is assigned.
    static void check(const Value& v) {
        if (!v.empty() && !v.is<Link>() && !v.is<ObjectPath>()) codec_detail::mismatch("a reference", v);
    }
};

// Assets: written as a path under data/ ("audio/click.wav"); loaded through the asset cache.
template <class A> struct FieldCodec<std::shared_ptr<const A>, std::enable_if_t<std::is_base_of_v<Asset, A>>> {
    static std::string kind() { return "asset"; }
    static void from_value(std::shared_ptr<const A>& out, const Value& v) {
        if (v.empty()) { out.reset(); return; }
        if (auto* link = v.get_if<AssetLink>()) {
            out = std::dynamic_pointer_cast<const A>(link->asset);
            // A link that holds no asset gives a null pointer without an error; the throw is for
            // an asset that exists but is not an A.
            if (link->asset && !out) throw FieldError("the asset is of the wrong kind");
            return;
        }
        // The asset is loaded during the assignment, so errors from loading surface here.
        if (auto* path = v.get_if<std::string>()) { out = Assets::load<A>(*path); return; }
        codec_detail::mismatch("an asset path", v);
    }
    static Value to_value(const std::shared_ptr<const A>& v) { return AssetLink{v}; }
    static void check(const Value& v) {
        // Tests the form of the value and loads nothing, so a path that leads nowhere still
        // passes.
        if (!v.empty() && !v.is<AssetLink>() && !v.is<std::string>()) codec_detail::mismatch("an asset path", v);
    }
};

template <class E> struct FieldCodec<std::vector<E>> {
    static std::string kind() { return "array of " + FieldCodec<E>::kind(); }
    static void from_value(std::vector<E>& out, const Value& v) {
        const auto* array = v.get_if<Value::Array>();
        if (!array) codec_detail::mismatch("an array", v);
        // Elements are read into a fresh vector that replaces out at the end, so a bad element
        // leaves the old contents untouched. The elements start default-constructed, which E must
        // allow.
        std::vector<E> result(array->size());
        for (std::size_t i = 0; i < array->size(); ++i) {
            try {
                FieldCodec<E>::from_value(result[i], (*array)[i]);
            } catch (const FieldError& e) {
                // Adds the index, counted from 0, at each level: a fault in a nested array reads
                // "element 1: element 0: reason".
                throw FieldError(fmt::format("element {}: {}", i, e.what()));
            }
        }
        out = std::move(result);
    }
    static Value to_value(const std::vector<E>& v) {
        Value::Array out;
        out.reserve(v.size());
        for (const auto& e : v) out.push_back(FieldCodec<E>::to_value(e));
        return out;
    }
    static void check(const Value& v) {
        const auto* array = v.get_if<Value::Array>();
        if (!array) codec_detail::mismatch("an array", v);
        for (std::size_t i = 0; i < array->size(); ++i) {
            try {
                // Calls the element's own check instead of converting, so an array of references
                // may still hold object paths, as a single reference may.
                FieldCodec<E>::check((*array)[i]);
            } catch (const FieldError& e) {
                throw FieldError(fmt::format("element {}: {}", i, e.what()));
            }
        }
    }
};

// Nested records: plain structs registered with register_record<R>().
template <class R>
struct FieldCodec<R, std::enable_if_t<std::is_class_v<R> && std::is_default_constructible_v<R> &&
                                      std::is_aggregate_v<R>>> {
    // Looked up at each use and throws FieldError if the record is not registered. Reading,
    // writing and checking therefore need the registration to have run, while kind does not.
    static const TypeInfo& type() { return codec_detail::record_type(typeid(R), typeid(R).name()); }
    // Types register from static initialisers in any order, so the record may not be known yet.
    static std::string kind() {
        const TypeInfo* info = TypeRegistry::instance().find(typeid(R));
        return "record " + (info ? info->name : demangled_name(typeid(R)));
    }
    // Writes straight into out, so fields missing from the value keep what the struct already had.
    // Inside an array the struct is new, so there they keep the defaults of R.
    static void from_value(R& out, const Value& v) { codec_detail::record_from_value(type(), &out, v); }
    static Value to_value(const R& v) { return codec_detail::record_to_value(type(), &v); }
    // Needs no instance of R, since the checks work from the registered fields and the value
    // alone.
    static void check(const Value& v) { codec_detail::record_check(type(), v); }
};

// Tells at compile time whether a field type is a reference or an array of them. Nested arrays
// unwrap one level at a time: a vector of vectors of Ref reaches Ref in two steps and gives true,
// while a vector of int ends at the general case and gives false.
template <class F> constexpr bool holds_references = false;
template <class T> constexpr bool holds_references<Ref<T>> = true;
template <class E> constexpr bool holds_references<std::vector<E>> = holds_references<E>;

}  // namespace platform
