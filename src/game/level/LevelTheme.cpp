/*
 * Starts the current level's music once, when the component starts, and logs and stays silent if
 * the audio source or the theme is missing.
 */
#include "game/level/LevelTheme.hpp"

#include "game/core/GameData.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/runtime/reflect.hpp"
#include "platform/services/log.hpp"

void LevelTheme::start() {
    auto* source = get_component<platform::audio::AudioSource>();
    if (!source) {
        platform::log::error("LevelTheme on '{}' has no audio source to play on", game_object().path());
        return;
    }
    const int level = GameData::LevelNo;
    // The range test must come before the null test, which indexes the table: with 11 themes,
    // level 11 stops at the size check.
    if (level < 0 || static_cast<std::size_t>(level) >= Themes.size() || !Themes[std::size_t(level)]) {
        platform::log::warning("LevelTheme on '{}' has no theme for level {}; the level plays without music",
                               game_object().path(), level);
        return;
    }
    source->set_clip(Themes[std::size_t(level)]);
    source->set_loop(true);
    source->play();
}

AXESTORM_REGISTER_COMPONENT(LevelTheme) { type.field("Themes", &LevelTheme::Themes); }
