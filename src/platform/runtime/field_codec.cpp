/*
 * Holds the codec work that is not in templates: reading colours, and reading, writing and
 * checking records through their registered type. The record functions take the struct as an
 * untyped pointer and let its FieldInfo entries do the conversion, so nested records come back
 * here through their own codecs. Bad input is reported by throwing FieldError.
 */
#include "platform/runtime/field_codec.hpp"

#include <cstdlib>

namespace platform {

void FieldCodec<Color>::from_value(Color& out, const Value& v) {
    if (auto* c = v.get_if<Color>()) {
        out = *c;
        return;
    }
    if (auto* s = v.get_if<std::string>()) {
        const std::string& text = *s;
        bool ok = (text.size() == 7 || text.size() == 9) && text[0] == '#';
        for (std::size_t i = 1; ok && i < text.size(); ++i) ok = std::isxdigit(static_cast<unsigned char>(text[i]));
        if (!ok) throw FieldError(fmt::format("'{}' is not a colour (#rrggbb or #rrggbbaa)", text));
        // Reads two hex digits from the given position. For "#ff8000", channel(1) is 255/255 =
        // 1.0, channel(3) is 128/255 ≈ 0.502 and channel(5) is 0; with seven characters the alpha
        // becomes 1.
        auto channel = [&](std::size_t at) { return float(std::strtol(text.substr(at, 2).c_str(), nullptr, 16)) / 255.0f; };
        out = {channel(1), channel(3), channel(5), text.size() == 9 ? channel(7) : 1.0f};
        return;
    }
    auto f = codec_detail::floats(v, 3, 4, "[r, g, b] or [r, g, b, a]");
    out = {f[0], f[1], f[2], f.size() == 4 ? f[3] : 1.0f};
}

namespace codec_detail {

const TypeInfo& record_type(std::type_index type, const char* cpp_name) {
    const TypeInfo* info = TypeRegistry::instance().find(type);
    if (!info) throw FieldError(std::string("record type ") + std::string(cpp_name) + " is not registered");
    return *info;
}

// Fields the record does not mention keep their present value. Fields are written as they are
// read, so an error leaves the earlier ones already changed.
void record_from_value(const TypeInfo& type, void* owner, const Value& v) {
    const auto* record = v.get_if<Value::Record>();
    if (!record) mismatch("a record", v);
    for (const auto& [name, value] : *record) {
        const FieldInfo* field = type.find_field(name);
        if (!field) throw FieldError(fmt::format("{} has no field '{}'", type.name, name));
        try {
            field->set(owner, value);
        } catch (const FieldError& e) {
            // Each level puts its field name in front, so an error two records deep reads "outer:
            // inner: reason".
            throw FieldError(fmt::format("{}: {}", name, e.what()));
        }
    }
}

Value record_to_value(const TypeInfo& type, const void* owner) {
    Value::Record out;
    for (const FieldInfo* field : type.all_fields()) out.emplace(field->name, field->get(owner));
    return out;
}

// Mirrors record_from_value but needs no object, calling each field's check in place of its set.
void record_check(const TypeInfo& type, const Value& v) {
    const auto* record = v.get_if<Value::Record>();
    if (!record) mismatch("a record", v);
    for (const auto& [name, value] : *record) {
        const FieldInfo* field = type.find_field(name);
        if (!field) throw FieldError(fmt::format("{} has no field '{}'", type.name, name));
        try {
            field->check(value);
        } catch (const FieldError& e) {
            throw FieldError(fmt::format("{}: {}", name, e.what()));
        }
    }
}

}  // namespace codec_detail
}  // namespace platform
