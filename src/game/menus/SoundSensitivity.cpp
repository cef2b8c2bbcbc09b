/*
 * Keeps the slider, the stored "SoundSen" and GameData::SoundSen in step, just as MusicSensitivity
 * does for music.
 */
#include "game/menus/SoundSensitivity.hpp"

#include "game/core/GameData.hpp"
#include "game/core/Prefs.hpp"
#include "game/menus/VolumeSetting.hpp"
#include "platform/runtime/reflect.hpp"

void SoundSensitivity::on_enable() {
    SenSlider = get_component<platform::ui::Slider>();
    float stored = volume_setting::StoredOrFirst(Prefs(), "SoundSen");
    GameData::SoundSen = stored;
    SenSlider->set_value(stored);
}

void SoundSensitivity::OnSliderChange() {
    auto& prefs = Prefs();
    prefs.set_float("SoundSen", SenSlider->value());
    // Read back from the store, so the volume in use is the one that was saved and not a separate
    // reading of the slider.
    GameData::SoundSen = prefs.get_float("SoundSen");
}

AXESTORM_REGISTER_COMPONENT(SoundSensitivity) {
    type.field("SenSlider", &SoundSensitivity::SenSlider).method("OnSliderChange", &SoundSensitivity::OnSliderChange);
}
