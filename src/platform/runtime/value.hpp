// A dynamically typed value: what scene files, spawned copies, named messages, button bindings
// and the scenario runner pass to reflected fields and methods.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "platform/math/vector.hpp"

namespace platform {

class Object;
class Asset;

// A reference to a scene object or component, as resolved by the loader (or empty).
struct Link {
    Object* target = nullptr;
    bool operator==(const Link&) const = default;
};

// A reference written in a file, not yet resolved: a path of object names from the file's root.
struct ObjectPath {
    std::string path;
    bool operator==(const ObjectPath&) const = default;
};

struct AssetLink {
    std::shared_ptr<const Asset> asset;
    bool operator==(const AssetLink&) const = default;
};

class Value {
public:
    using Array = std::vector<Value>;
    using Record = std::map<std::string, Value, std::less<>>;
    using Data = std::variant<std::monostate, bool, std::int64_t, double, std::string, Vec2, Vec3, Vec4, Color,
                              Link, ObjectPath, AssetLink, Array, Record>;

    Value() = default;
    Value(bool v) : data_(v) {}
    Value(int v) : data_(std::int64_t{v}) {}
    Value(std::int64_t v) : data_(v) {}
    Value(float v) : data_(double{v}) {}
    Value(double v) : data_(v) {}
    Value(const char* v) : data_(std::string(v)) {}
    Value(std::string v) : data_(std::move(v)) {}
    Value(Vec2 v) : data_(v) {}
    Value(Vec3 v) : data_(v) {}
    Value(Vec4 v) : data_(v) {}
    Value(Color v) : data_(v) {}
    Value(Link v) : data_(v) {}
    Value(ObjectPath v) : data_(std::move(v)) {}
    Value(AssetLink v) : data_(std::move(v)) {}
    Value(Array v) : data_(std::move(v)) {}
    Value(Record v) : data_(std::move(v)) {}

    template <class T> bool is() const { return std::holds_alternative<T>(data_); }
    template <class T> const T* get_if() const { return std::get_if<T>(&data_); }
    template <class T> T* get_if() { return std::get_if<T>(&data_); }
    const Data& data() const { return data_; }
    Data& data() { return data_; }
    bool empty() const { return is<std::monostate>(); }
    bool is_number() const { return is<std::int64_t>() || is<double>(); }
    double as_number() const { return is<double>() ? std::get<double>(data_) : double(std::get<std::int64_t>(data_)); }

    // A short description of the kind held, for error messages ("number", "text", "array"…).
    std::string kind_name() const;
    // A readable rendering, for logs and failed scenario expectations.
    std::string to_string() const;

    bool operator==(const Value&) const = default;

private:
    Data data_;
};

}  // namespace platform
