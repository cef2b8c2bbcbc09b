/*
 * Fills a progress bar a little each frame and, on the first update that finds it full, messages
 * the preloading script's object. The `loaded` flag then makes every later update return at once
 * until `start` clears it.
 */
#include "game/core/fake_loading.hpp"

#include "platform/runtime/engine.hpp"
#include "platform/runtime/reflect.hpp"

void fake_loading::start() {
    engine().time().set_time_scale(1);
    loaded = false;
    progess_bar->set_fill_amount(0);
}

void fake_loading::update() {
    if (loaded) return;
    if (progess_bar->fill_amount() < 1.0f) {
        // At the default Speed of 0.3 a full bar takes about 3.3 seconds. The return below leaves
        // the message to the next update.
        progess_bar->set_fill_amount(progess_bar->fill_amount() + Speed * engine().time().delta());
        return;
    }
    engine().send_message(preloading_script->game_object(), "StartLoading");
    loaded = true;
}

AXESTORM_REGISTER_COMPONENT(fake_loading) {
    type.field("progess_bar", &fake_loading::progess_bar)
        .field("preloading_script", &fake_loading::preloading_script)
        .field("loaded", &fake_loading::loaded)
        .field("Speed", &fake_loading::Speed);
}
