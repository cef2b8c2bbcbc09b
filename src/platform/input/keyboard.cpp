#include "platform/input/keyboard.hpp"

#include <algorithm>
#include <array>
#include <cctype>

#include "platform/runtime/engine.hpp"

namespace platform::input {

namespace {
constexpr std::array named_keys{"space",      "enter",      "escape",      "tab",          "backspace",
                                "left",       "right",      "up",          "down",         "leftshift",
                                "rightshift", "leftcontrol", "rightcontrol", "leftalt",    "rightalt"};
}

std::string normalise_key(std::string_view name) {
    std::string out(name);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return out;
}

bool is_known_key(std::string_view name) {
    std::string key = normalise_key(name);
    if (key.size() == 1 && std::isalnum(static_cast<unsigned char>(key[0]))) return true;
    if (std::find(named_keys.begin(), named_keys.end(), key) != named_keys.end()) return true;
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

Keyboard::Keyboard(Engine&) {}

Keyboard& Keyboard::of(Engine& engine) { return engine.system<Keyboard>(); }

void Keyboard::press(std::string_view key) { queued_.push_back({normalise_key(key), true}); }
void Keyboard::release(std::string_view key) { queued_.push_back({normalise_key(key), false}); }
void Keyboard::release_all() {
    for (const auto& key : held_) queued_.push_back({key, false});
}

bool Keyboard::is_down(std::string_view key) const { return held_.count(normalise_key(key)) > 0; }
bool Keyboard::went_down(std::string_view key) const { return pressed_.count(normalise_key(key)) > 0; }
bool Keyboard::went_up(std::string_view key) const { return released_.count(normalise_key(key)) > 0; }

void Keyboard::on_input() {
    pressed_.clear();
    released_.clear();
    for (auto& change : queued_) {
        if (change.down) {
            if (held_.insert(change.key).second) pressed_.insert(change.key);
        } else if (held_.erase(change.key)) {
            released_.insert(change.key);
        }
    }
    queued_.clear();
}

}  // namespace platform::input
