// Reading a scenario file's steps, conditions and setup with every key checked: present when
// needed, of the right type, and inside a sane range. Each fault names the step or condition and
// the key, so a malformed file says where it is wrong instead of doing something else.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/math/vector.hpp"

namespace app::scenario {

using json = nlohmann::json;

// A step or expectation that cannot be carried out as written.
struct StepError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Limits shared by steps and setup.
inline constexpr long long max_wait_frames = 24LL * 60 * 60 * 60;  // a day at 60 frames per second
inline constexpr double max_wait_seconds = 24.0 * 60 * 60;
inline constexpr long long max_repeat = 1'000'000;
inline constexpr double max_coordinate = 1e6;  // world units and screen pixels

// One JSON object of a scenario file and the name messages give it ("gamepad", "setup").
class Spec {
public:
    // Throws unless `j` is an object.
    Spec(const json& j, std::string name);

    const json& raw() const { return *j_; }
    const std::string& name() const { return name_; }
    bool has(const char* key) const { return j_->contains(key); }

    // The value under `key`; throws when it is missing.
    const json& at(const char* key) const;
    std::string text(const char* key) const;
    std::optional<std::string> optional_text(const char* key) const;
    bool flag(const char* key) const;
    bool flag(const char* key, bool fallback) const;
    // A finite number within [low, high].
    double number(const char* key, double low, double high) const;
    double number(const char* key, double low, double high, double fallback) const;
    // A whole number within [low, high].
    long long whole(const char* key, long long low, long long high) const;
    long long whole(const char* key, long long low, long long high, long long fallback) const;
    platform::Vec2 vec2(const char* key, double limit) const;
    platform::Vec3 vec3(const char* key, double limit) const;
    // A nested object, named "<name>.<key>" in messages.
    Spec record(const char* key) const;

    // A fault in this object's `key`.
    [[noreturn]] void fault(const char* key, const std::string& message) const;

private:
    const json* j_;
    std::string name_;
};

// Checks of a bare value (the value of a step's own key, such as {"wait_frames": 10}).
double number_value(const json& j, const std::string& what, double low, double high);
long long whole_value(const json& j, const std::string& what, long long low, long long high);
std::string text_value(const json& j, const std::string& what);
bool flag_value(const json& j, const std::string& what);
platform::Vec2 vec2_value(const json& j, const std::string& what, double limit);
platform::Vec3 vec3_value(const json& j, const std::string& what, double limit);

}  // namespace app::scenario
