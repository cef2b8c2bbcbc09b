/*
 * Loads, checks and exposes named settings through one shared description, the slot, which holds a
 * setting's name, kind and address. The settings file, key=value assignments and the reflected
 * fields each bring their input into JSON form and hand it to assign, which checks it and writes
 * through the slot's address, so all three accept the same ranges and choices. The functions take
 * slots rather than AdsSettings, so other groups of settings can use them too.
 */
#include "platform/runtime/json_file.hpp"
#include "platform/kits/ads_settings.hpp"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/runtime/engine.hpp"
#include "platform/runtime/reflect.hpp"
#include "platform/runtime/whole_file.hpp"
#include "platform/services/log.hpp"

namespace platform::kits {

using json = nlohmann::json;

// The slots point into s, so s must outlive them. Exactly one pointer is set, the one that fits
// the kind, since assign picks the pointer by kind without testing it. An empty choices list lets
// any text through.
std::vector<SettingSlot> setting_slots(AdsSettings& s) {
    using K = SettingSlot::Kind;
    auto flag = [](const char* name, bool& v) { return SettingSlot{name, K::boolean, &v, nullptr, nullptr, {}}; };
    auto number = [](const char* name, double& v) { return SettingSlot{name, K::number, nullptr, &v, nullptr, {}}; };
    return {
        flag("banner_fill", s.banner_fill),
        flag("interstitial_fill", s.interstitial_fill),
        flag("rewarded_fill", s.rewarded_fill),
        flag("rewarded_watched", s.rewarded_watched),
        flag("app_open_fill", s.app_open_fill),
        flag("mrec_fill", s.mrec_fill),
        SettingSlot{"mrec_error", K::text, nullptr, nullptr, &s.mrec_error,
                    {"NoFill", "NetworkError", "NetworkTimeout", "InvalidAdUnitId", "InternalError"}},
        SettingSlot{"advertiser", K::text, nullptr, nullptr, &s.advertiser, {}},
        number("interstitial_seconds", s.interstitial_seconds),
        number("app_open_seconds", s.app_open_seconds),
        number("rewarded_seconds", s.rewarded_seconds),
        number("rewarded_closed_after", s.rewarded_closed_after),
        number("sdk_start_delay", s.sdk_start_delay),
        number("load_seconds", s.load_seconds),
    };
}

namespace {

std::string kind_name(SettingSlot::Kind kind) {
    switch (kind) {
        case SettingSlot::Kind::boolean: return "true or false";
        case SettingSlot::Kind::number: return "a number of seconds, 0 or more";
        case SettingSlot::Kind::text: return "text";
    }
    return "a value";
}

// Stores one JSON value in its slot; empty result, or what is wrong with it.
std::string assign(const SettingSlot& slot, const json& v) {
    switch (slot.kind) {
        case SettingSlot::Kind::boolean:
            if (!v.is_boolean()) return "expected " + kind_name(slot.kind);
            *slot.flag = v.get<bool>();
            return {};
        case SettingSlot::Kind::number: {
            if (!v.is_number()) return "expected " + kind_name(slot.kind);
            double d = v.get<double>();
            // Finiteness needs its own test because NaN is not less than 0 either; zero is
            // allowed.
            if (!std::isfinite(d) || d < 0) return "expected " + kind_name(slot.kind);
            *slot.number = d;
            return {};
        }
        case SettingSlot::Kind::text: {
            if (!v.is_string()) return "expected " + kind_name(slot.kind);
            std::string text = v.get<std::string>();
            // The match is exact, so "nofill" is refused where "NoFill" is a choice.
            if (!slot.choices.empty() && std::find(slot.choices.begin(), slot.choices.end(), text) == slot.choices.end()) {
                std::string names;
                for (const auto& c : slot.choices) names += (names.empty() ? "" : ", ") + c;
                return "'" + text + "' is not one of: " + names;
            }
            *slot.text = text;
            return {};
        }
    }
    return "unsupported setting";
}

}  // namespace

bool apply_settings_text(const std::string& text, const std::string& file, const std::vector<SettingSlot>& slots) {
    json j;
    try {
        j = parse_json_text(text, file);
    } catch (const JsonFileError& e) {
        log::error("{}; every setting keeps its default", e.what());
        return false;
    }
    if (!j.is_object()) {
        log::error("{}: must be a JSON object of settings; every setting keeps its default", file);
        return false;
    }
    bool clean = true;
    for (const auto& [key, value] : j.items()) {
        // key is a structured binding, which a C++17 lambda cannot capture directly, hence the
        // init capture.
        auto slot = std::find_if(slots.begin(), slots.end(), [&key = key](const SettingSlot& s) { return s.name == key; });
        if (slot == slots.end()) {
            std::string names;
            for (const auto& s : slots) names += (names.empty() ? "" : ", ") + s.name;
            log::error("{}: unknown setting '{}' (known: {})", file, key, names);
            clean = false;
            continue;
        }
        // A bad entry does not stop the loop: good settings around it are still stored, though the
        // result is false.
        if (std::string fault = assign(*slot, value); !fault.empty()) {
            log::error("{}: setting '{}': {}; it keeps its default", file, key, fault);
            clean = false;
        }
    }
    return clean;
}

std::string apply_setting_assignment(const std::vector<SettingSlot>& slots, const std::string& assignment) {
    // Only the first '=' splits, so advertiser=A=B stores "A=B".
    auto eq = assignment.find('=');
    if (eq == std::string::npos || eq == 0) return "'" + assignment + "' is not key=value";
    std::string key = assignment.substr(0, eq), text = assignment.substr(eq + 1);
    auto slot = std::find_if(slots.begin(), slots.end(), [&](const SettingSlot& s) { return s.name == key; });
    if (slot == slots.end()) return "unknown setting '" + key + "'";
    // The value starts as a string and is converted only if the slot wants another kind and the
    // whole text fits it. banner_fill=yes and rewarded_seconds=5s therefore stay strings, and
    // assign refuses them, naming the kind it expected.
    json value = text;
    if (slot->kind == SettingSlot::Kind::boolean && (text == "true" || text == "false")) value = text == "true";
    if (slot->kind == SettingSlot::Kind::number) {
        char* end = nullptr;
        double d = std::strtod(text.c_str(), &end);
        // For an empty text strtod leaves end on the terminator, as after a full parse, so
        // emptiness is tested separately. It also parses -1 and inf, which assign then turns down.
        if (!text.empty() && end && *end == '\0') value = d;
    }
    if (std::string fault = assign(*slot, value); !fault.empty()) return "setting '" + key + "': " + fault;
    return {};
}

bool apply_settings_file(const std::filesystem::path& file, const std::vector<SettingSlot>& slots) {
    std::error_code ec;
    // A missing file is normal and leaves the values alone, so it counts as success.
    if (!std::filesystem::exists(file, ec)) return true;
    WholeFile text = read_whole_file(file, json_file_cap);
    if (!text.ok()) {
        log::error("{}; every setting keeps its default", text.error);
        return false;
    }
    return apply_settings_text(text.bytes, file.string(), slots);
}

// shape supplies only names and kinds; its pointers are not kept. Each read or write calls current
// again and finds the slot by name, so the fields follow the live settings even when shape is long
// gone.
std::vector<FieldInfo> settings_fields(const std::vector<SettingSlot>& shape,
                                      std::function<std::vector<SettingSlot>()> current) {
    std::vector<FieldInfo> out;
    for (const auto& slot : shape) {
        FieldInfo f;
        f.name = slot.name;
        f.kind = slot.kind == SettingSlot::Kind::boolean ? "bool" : slot.kind == SettingSlot::Kind::number ? "float" : "text";
        f.is_static = true;
        // Returns a copy, since the vector from current() dies with the loop; the copied pointers
        // still aim at the live settings.
        auto find = [current, name = slot.name] {
            for (auto& s : current())
                if (s.name == name) return s;
            throw FieldError("no setting " + name);
        };
        f.get = [find](const void*) -> Value {
            SettingSlot s = find();
            switch (s.kind) {
                case SettingSlot::Kind::boolean: return *s.flag;
                case SettingSlot::Kind::number: return *s.number;
                case SettingSlot::Kind::text: return *s.text;
            }
            return {};
        };
        f.set = [find](void*, const Value& v) {
            SettingSlot s = find();
            // j stays null if v holds none of these types, and assign then refuses it whatever the
            // kind.
            json j;
            if (auto* b = v.get_if<bool>()) j = *b;
            else if (v.is_number()) j = v.as_number();
            else if (auto* t = v.get_if<std::string>()) j = *t;
            if (std::string fault = assign(s, j); !fault.empty()) throw FieldError(s.name + ": " + fault);
        };
        f.check = [](const Value&) {};
        out.push_back(std::move(f));
    }
    return out;
}

AdsSettingsSource::AdsSettingsSource(Engine& engine) : engine_(engine) { reload(); }

void AdsSettingsSource::reload() {
    // Back to defaults first, so a setting no longer in the file does not keep its old value.
    // Anything else written into values_ since the last load is lost too.
    values_ = AdsSettings{};
    const auto& dir = engine_.services().data_dir();
    if (!dir.empty()) apply_settings_file(dir / ads_settings_file_name, setting_slots(values_));
}

}  // namespace platform::kits

namespace {
platform::kits::AdsSettings& running_settings() {
    // The fields exist once the type is registered, engine or not, so using one without an engine
    // ends in a FieldError.
    if (!platform::Engine::has_current()) throw platform::FieldError("no engine is running");
    return platform::Engine::current().system<platform::kits::AdsSettingsSource>().values();
}
}  // namespace

using platform::kits::AdsSettings;
AXESTORM_REGISTER_TYPE_NAMED(AdsSettings, "AdsSettings") {
    // Needed only while the fields are built; their reads and writes go to running_settings, not
    // to this local.
    AdsSettings shape;
    for (auto& field : platform::kits::settings_fields(platform::kits::setting_slots(shape),
                                                       [] { return platform::kits::setting_slots(running_settings()); }))
        type.add_field(std::move(field));
}
