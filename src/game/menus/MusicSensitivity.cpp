/*
 * Keeps the slider, the stored "MusicSen" and GameData::MusicSen in step, from the store on
 * opening and from the slider afterwards.
 */
#include "game/menus/MusicSensitivity.hpp"

#include "game/core/GameData.hpp"
#include "game/core/Prefs.hpp"
#include "game/menus/VolumeSetting.hpp"
#include "platform/runtime/reflect.hpp"

void MusicSensitivity::on_enable() {
    SenSlider = get_component<platform::ui::Slider>();
    float stored = volume_setting::StoredOrFirst(Prefs(), "MusicSen");
    GameData::MusicSen = stored;
    // Set last, so a change event raised here would find SenSlider assigned and the stored value
    // already in GameData.
    SenSlider->set_value(stored);
}

void MusicSensitivity::OnSliderChange() {
    auto& prefs = Prefs();
    prefs.set_float("MusicSen", SenSlider->value());
    GameData::MusicSen = prefs.get_float("MusicSen");
}

AXESTORM_REGISTER_COMPONENT(MusicSensitivity) {
    type.field("SenSlider", &MusicSensitivity::SenSlider).method("OnSliderChange", &MusicSensitivity::OnSliderChange);
}
