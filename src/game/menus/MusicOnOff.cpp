#include "game/menus/MusicOnOff.hpp"

#include "game/core/GameData.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/runtime/reflect.hpp"

void MusicOnOff::update() {
    // A follower without a source has nothing to follow; the scene is expected to pair them.
    if (auto* source = get_component<platform::audio::AudioSource>())
        source->set_volume(IsMusic ? GameData::MusicSen : GameData::SoundSen);
}

AXESTORM_REGISTER_COMPONENT(MusicOnOff) { type.field("IsMusic", &MusicOnOff::IsMusic); }
