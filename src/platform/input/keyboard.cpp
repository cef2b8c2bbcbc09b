/*
 * Brings the spellings of a key to one lower-case name and keeps the sets of held, pressed and
 * released keys. press, release and release_all just hand the change to the input system; the sets
 * change later, when begin_frame empties the two per-frame ones and apply or apply_all_up carries
 * out a change. Queries normalise their argument but apply stores the key as given, so apply has
 * to receive a normalised name.
 */
#include "platform/services/text.hpp"
#include "platform/input/keyboard.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

#include "platform/input/input_system.hpp"
#include "platform/runtime/engine.hpp"

namespace platform::input {

namespace {
constexpr std::array<std::string_view, 33> named_keys{
    "space",     "enter",      "escape",      "tab",          "backspace",   "delete",      "insert",
    "home",      "end",        "pageup",      "pagedown",     "capslock",    "left",        "right",
    "up",        "down",       "leftshift",   "rightshift",   "leftcontrol", "rightcontrol", "leftalt",
    "rightalt",  "minus",      "equals",      "comma",        "period",      "slash",       "backslash",
    "semicolon", "quote",      "backquote",   "leftbracket",  "rightbracket"};

constexpr std::pair<std::string_view, std::string_view> aliases[] = {
    {"return", "enter"},          {"esc", "escape"},           {"leftarrow", "left"},
    {"rightarrow", "right"},      {"uparrow", "up"},           {"downarrow", "down"},
    {"leftctrl", "leftcontrol"},  {"rightctrl", "rightcontrol"}, {"ctrl", "leftcontrol"},
    {"shift", "leftshift"},       {"alt", "leftalt"},          {"equal", "equals"},
    {"backtick", "backquote"},    {"numpadenter", "enter"},
};

}  // namespace

std::string normalise_key(std::string_view name) {
    std::string key = lower_case(name);
    // Matching follows the lower-casing, so "UpArrow" becomes "uparrow" and then "up".
    for (auto& [alias, canonical] : aliases)
        if (key == alias) return std::string(canonical);
    // "digit7" has six characters and yields "7"; "digit12" is too long and stays as it is.
    if (key.size() == 6 && key.rfind("digit", 0) == 0 && std::isdigit(static_cast<unsigned char>(key[5])))
        return key.substr(5);
    // Unknown names pass through in lower case; is_known_key is what tells them apart.
    return key;
}

bool is_known_key(std::string_view name) {
    std::string key = normalise_key(name);
    if (key.size() == 1 && std::isalnum(static_cast<unsigned char>(key[0]))) return true;
    if (std::find(named_keys.begin(), named_keys.end(), key) != named_keys.end()) return true;
    // A lone "f" was already accepted as a letter above. For "f12" n goes from 1 to 12 and passes;
    // "f13" ends out of range.
    if (key.size() >= 2 && key.size() <= 3 && key[0] == 'f') {
        int n = 0;
        for (std::size_t i = 1; i < key.size(); ++i) {
            if (!std::isdigit(static_cast<unsigned char>(key[i]))) return false;
            n = n * 10 + (key[i] - '0');
        }
        return n >= 1 && n <= 12;
    }
    return false;
}

Keyboard& Keyboard::of(Engine& engine) { return InputSystem::of(engine).keyboard(); }

void Keyboard::press(std::string_view key) { system_.key_down(key); }
void Keyboard::release(std::string_view key) { system_.key_up(key); }
void Keyboard::release_all() { system_.all_keys_up(); }

bool Keyboard::present() const { return system_.device_present(DeviceKind::keyboard); }
// Presence is tested at each query, so an absent keyboard reads as up whatever the sets contain.
bool Keyboard::is_down(std::string_view key) const { return present() && held_.count(normalise_key(key)) > 0; }
bool Keyboard::went_down(std::string_view key) const { return present() && pressed_.count(normalise_key(key)) > 0; }
bool Keyboard::went_up(std::string_view key) const { return present() && released_.count(normalise_key(key)) > 0; }
bool Keyboard::any_down() const { return present() && !held_.empty(); }
bool Keyboard::any_went_down() const { return present() && !pressed_.empty(); }

void Keyboard::begin_frame() {
    pressed_.clear();
    released_.clear();
}

bool Keyboard::apply(const std::string& key, bool down) {
    if (down) {
        // A repeated down for a held key is no new press: it leaves pressed_ alone and returns
        // false.
        if (!held_.insert(key).second) return false;
        pressed_.insert(key);
        return true;
    }
    // An up for a key that is not held leaves no trace. A key pressed and released within one
    // frame ends up in both pressed_ and released_, though no longer in held_.
    if (!held_.erase(key)) return false;
    released_.insert(key);
    return true;
}

void Keyboard::apply_all_up() {
    // The releases are recorded before held_ is emptied, since held_ is the record of which keys
    // they are.
    for (const auto& key : held_) released_.insert(key);
    held_.clear();
}

}  // namespace platform::input
