// What the music and the sound slider share: the stored volume under its key, first 0.5, kept in
// step with its GameData value.
#pragma once

#include <string_view>

#include "platform/prefs/prefs_store.hpp"

namespace volume_setting {

constexpr float first_volume = 0.5f;

// Stores the first volume when the key is missing, then returns the stored value.
inline float StoredOrFirst(platform::PrefsStore& prefs, std::string_view key) {
    if (!prefs.has_key(key)) prefs.set_float(key, first_volume);
    return prefs.get_float(key);
}

}  // namespace volume_setting
