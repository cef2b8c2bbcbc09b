/*
 * Turns JSON values into checked C++ values and throws StepError with a readable place when one
 * doesn't fit. The free functions do the checking of type and range; Spec looks up a key in one
 * object, builds the name for messages and hands the value to them. Nested objects become further
 * Specs whose dotted names grow with the depth. A Spec only points at its JSON, so the document
 * must outlive it.
 */
#include "app/scenario_input.hpp"

#include <cmath>
#include <limits>

#include <fmt/format.h>

namespace app::scenario {

namespace {

// Keeps messages short: a dump of 61 characters or more becomes its first 57 and "...", 60 in
// total.
std::string shown(const json& j) {
    std::string s = j.dump();
    return s.size() > 60 ? s.substr(0, 57) + "..." : s;
}

// Name "setup" and key "seed" give setup "seed". The name is left out when it is empty or would
// merely repeat the key.
std::string key_name(const std::string& name, const char* key) {
    return name.empty() || name == key ? fmt::format("\"{}\"", key) : fmt::format("{} \"{}\"", name, key);
}

}  // namespace

double number_value(const json& j, const std::string& what, double low, double high) {
    if (!j.is_number()) throw StepError(fmt::format("{} needs a number, not {}", what, shown(j)));
    double v = j.get<double>();
    // The finite check is needed beside the limits: NaN compares false with both, and a caller may
    // pass infinite limits.
    if (!std::isfinite(v) || v < low || v > high)
        throw StepError(fmt::format("{} must lie between {} and {}, not {}", what, low, high, shown(j)));
    return v;
}

// The unsigned case must come first, because nlohmann's is_number_integer is true for unsigned
// numbers too. Read as signed, 18446744073709551615 would turn into -1 and could pass the range
// check. A number written as 10.0 is floating and is refused.
long long whole_value(const json& j, const std::string& what, long long low, long long high) {
    bool in_range = false;
    long long v = 0;
    if (j.is_number_unsigned()) {
        auto u = j.get<std::uint64_t>();
        in_range = u <= std::uint64_t(std::numeric_limits<long long>::max());
        v = in_range ? static_cast<long long>(u) : 0;
    } else if (j.is_number_integer()) {
        v = j.get<std::int64_t>();
        in_range = true;
    } else {
        throw StepError(fmt::format("{} needs a whole number, not {}", what, shown(j)));
    }
    if (!in_range || v < low || v > high)
        throw StepError(fmt::format("{} must be a whole number from {} to {}, not {}", what, low, high, shown(j)));
    return v;
}

std::string text_value(const json& j, const std::string& what) {
    if (!j.is_string()) throw StepError(fmt::format("{} needs a text, not {}", what, shown(j)));
    return j.get<std::string>();
}

bool flag_value(const json& j, const std::string& what) {
    if (!j.is_boolean()) throw StepError(fmt::format("{} needs true or false, not {}", what, shown(j)));
    return j.get<bool>();
}

platform::Vec2 vec2_value(const json& j, const std::string& what, double limit) {
    if (!j.is_array() || j.size() != 2) throw StepError(fmt::format("{} needs [x, y], not {}", what, shown(j)));
    // The limit applies to each coordinate on both sides of zero, and is checked in double before
    // the narrowing to float.
    return {float(number_value(j[0], what + " x", -limit, limit)), float(number_value(j[1], what + " y", -limit, limit))};
}

platform::Vec3 vec3_value(const json& j, const std::string& what, double limit) {
    if (!j.is_array() || j.size() != 3) throw StepError(fmt::format("{} needs [x, y, z], not {}", what, shown(j)));
    return {float(number_value(j[0], what + " x", -limit, limit)), float(number_value(j[1], what + " y", -limit, limit)),
            float(number_value(j[2], what + " z", -limit, limit))};
}

Spec::Spec(const json& j, std::string name) : j_(&j), name_(std::move(name)) {
    if (!j.is_object()) throw StepError(fmt::format("{} needs a JSON object, not {}", name_, shown(j)));
}

const json& Spec::at(const char* key) const {
    auto it = j_->find(key);
    // The explicit check matters because operator[] on a const object has undefined behaviour for
    // a missing key.
    if (it == j_->end()) throw StepError(fmt::format("{} is missing", key_name(name_, key)));
    return *it;
}

void Spec::fault(const char* key, const std::string& message) const {
    throw StepError(fmt::format("{}: {}", key_name(name_, key), message));
}

std::string Spec::text(const char* key) const { return text_value(at(key), key_name(name_, key)); }

std::optional<std::string> Spec::optional_text(const char* key) const {
    if (!has(key)) return std::nullopt;
    return text(key);
}

bool Spec::flag(const char* key) const { return flag_value(at(key), key_name(name_, key)); }
// The fallback, here and in `number` and `whole`, serves only a missing key: a key present with
// null or a wrong type still throws. The fallback itself is not checked against the limits.
bool Spec::flag(const char* key, bool fallback) const { return has(key) ? flag(key) : fallback; }

double Spec::number(const char* key, double low, double high) const {
    return number_value(at(key), key_name(name_, key), low, high);
}
double Spec::number(const char* key, double low, double high, double fallback) const {
    return has(key) ? number(key, low, high) : fallback;
}

long long Spec::whole(const char* key, long long low, long long high) const {
    return whole_value(at(key), key_name(name_, key), low, high);
}
long long Spec::whole(const char* key, long long low, long long high, long long fallback) const {
    return has(key) ? whole(key, low, high) : fallback;
}

platform::Vec2 Spec::vec2(const char* key, double limit) const { return vec2_value(at(key), key_name(name_, key), limit); }
platform::Vec3 Spec::vec3(const char* key, double limit) const { return vec3_value(at(key), key_name(name_, key), limit); }

Spec Spec::record(const char* key) const {
    const json& j = at(key);
    // Checked before Spec's constructor would do it, so the message uses the quoted key form like
    // the other faults.
    if (!j.is_object()) throw StepError(fmt::format("{} needs a JSON object, not {}", key_name(name_, key), shown(j)));
    return Spec(j, name_.empty() ? key : name_ + "." + key);
}

}  // namespace app::scenario
