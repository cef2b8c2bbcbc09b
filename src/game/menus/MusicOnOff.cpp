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
    using platform::audio::AudioSource;
    const float volume = IsMusic ? GameData::MusicSen : GameData::SoundSen;
    // Every bullet carries a follower: while the setting is what was given last and no source's
    // volume has changed since, the source still holds it and is left unread.
    if (applied_ && volume == applied_volume_ && AudioSource::volume_changes() == changes_seen_ && source_) return;
    // A follower without a source has nothing to follow; the scene is expected to pair them.
    if (!source_) source_ = get_component<AudioSource>();
    applied_ = false;
    if (AudioSource* source = source_.get()) {
        source->set_volume(volume);
        applied_ = true;
        applied_volume_ = volume;
        changes_seen_ = AudioSource::volume_changes();
    }
}

AXESTORM_REGISTER_COMPONENT(MusicOnOff) { type.field("IsMusic", &MusicOnOff::IsMusic); }
