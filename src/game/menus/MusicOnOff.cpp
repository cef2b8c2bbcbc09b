#include "game/menus/MusicOnOff.hpp"

#include "game/core/GameData.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/runtime/reflect.hpp"

void MusicOnOff::awake() {
    if (auto* source = get_component<platform::audio::AudioSource>()) mix_volume = source->volume();
    Apply();
}

// Also on enable, so a source that plays on awake starts at the setting's volume, not the mix's:
// with sound off nothing is heard even for the first frame.
void MusicOnOff::on_enable() { Apply(); }

void MusicOnOff::update() { Apply(); }

void MusicOnOff::Apply() {
    // A follower without a source has nothing to follow; the scene is expected to pair them.
    if (auto* source = get_component<platform::audio::AudioSource>())
        source->set_volume(mix_volume * (IsMusic ? GameData::MusicSen : GameData::SoundSen));
}

AXESTORM_REGISTER_COMPONENT(MusicOnOff) { type.field("IsMusic", &MusicOnOff::IsMusic); }
