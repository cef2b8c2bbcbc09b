#include "game/menus/MusicOnOff.hpp"

#include "game/core/GameData.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/runtime/reflect.hpp"

void MusicOnOff::awake() { Apply(); }

// Also on enable, so a source that plays on awake starts at the setting's volume: with sound off
// nothing is heard even for the first frame.
void MusicOnOff::on_enable() { Apply(); }

void MusicOnOff::update() { Apply(); }

void MusicOnOff::Apply() {
    // A follower without a source has nothing to follow; the scene is expected to pair them.
    if (!source_) source_ = get_component<platform::audio::AudioSource>();
    if (platform::audio::AudioSource* source = source_.get())
        source->set_volume(IsMusic ? GameData::MusicSen : GameData::SoundSen);
}

AXESTORM_REGISTER_COMPONENT(MusicOnOff) { type.field("IsMusic", &MusicOnOff::IsMusic); }
