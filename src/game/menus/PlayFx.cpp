/*
 * Plays each menu sound through one shared routine, PlayOnce, which finds the audio source, checks
 * the clip and reports what is missing. The public methods only choose the clip and the name used
 * in the log. They are reached by name, through messages such as "backClickSound" sent by the menu
 * handlers.
 */
#include "game/menus/PlayFx.hpp"

#include "platform/audio/audio_source.hpp"
#include "platform/runtime/game_object.hpp"
#include "platform/runtime/reflect.hpp"
#include "platform/services/log.hpp"

void PlayFx::PlayOnce(const std::shared_ptr<const platform::audio::AudioClip>& clip, const char* what) {
    // Looked up on every call and not cached, so there is no stored reference to go stale.
    auto* source = get_component<platform::audio::AudioSource>();
    if (!source) {
        platform::log::error("PlayFx on '{}' has no audio source to play {} on", game_object().path(), what);
        return;
    }
    // Only a warning, since a missing clip silences one sound while a missing source silences them
    // all.
    if (!clip) {
        platform::log::warning("PlayFx on '{}' has no clip for {}", game_object().path(), what);
        return;
    }
    source->play_one_shot(clip);
}

// The one sound whose clip comes from the sender; the others play a field of this component.
void PlayFx::ClickSound1(std::shared_ptr<const platform::audio::AudioClip> Sound) { PlayOnce(Sound, "ClickSound1"); }
void PlayFx::backClickSound() { PlayOnce(back_sound, "back_sound"); }
void PlayFx::lockedClickSound() { PlayOnce(locked, "locked"); }
void PlayFx::Main_playClickSound() { PlayOnce(Play_btn, "Play_btn"); }
void PlayFx::buyClickSound() { PlayOnce(buy_sound, "buy_sound"); }
void PlayFx::slideplayClickSound() { PlayOnce(slide_btn, "slide_btn"); }
void PlayFx::PlayClickSound() { PlayOnce(ClickSound, "ClickSound"); }

// "ClickSound1", "backClickSound" and "lockedClickSound" must stay equal to the strings
// MainMenuUIHandler sends.
AXESTORM_REGISTER_COMPONENT(PlayFx) {
    type.field("ClickSound", &PlayFx::ClickSound)
        .field("buy_sound", &PlayFx::buy_sound)
        .field("Play_btn", &PlayFx::Play_btn)
        .field("back_sound", &PlayFx::back_sound)
        .field("slide_btn", &PlayFx::slide_btn)
        .field("locked", &PlayFx::locked)
        .method("ClickSound1", &PlayFx::ClickSound1)
        .method("backClickSound", &PlayFx::backClickSound)
        .method("lockedClickSound", &PlayFx::lockedClickSound)
        .method("Main_playClickSound", &PlayFx::Main_playClickSound)
        .method("buyClickSound", &PlayFx::buyClickSound)
        .method("slideplayClickSound", &PlayFx::slideplayClickSound)
        .method("PlayClickSound", &PlayFx::PlayClickSound);
}
