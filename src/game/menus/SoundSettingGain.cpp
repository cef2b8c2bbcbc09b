#include "game/menus/SoundSettingGain.hpp"

#include "game/core/GameData.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/runtime/reflect.hpp"

void SoundSettingGain::awake() { Apply(); }

// Also on enable, so a source that starts playing at once is heard at the setting's level.
void SoundSettingGain::on_enable() { Apply(); }

void SoundSettingGain::update() { Apply(); }

void SoundSettingGain::Apply() {
    if (!source_) source_ = get_component<platform::audio::AudioSource>();
    if (platform::audio::AudioSource* source = source_.get()) source->set_mix_gain(Mix * GameData::SoundSen);
}

AXESTORM_REGISTER_COMPONENT(SoundSettingGain) { type.field("Mix", &SoundSettingGain::Mix); }
