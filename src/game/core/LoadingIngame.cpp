/*
 * Loads a named scene in the background while a bar follows the progress, and lets the new scene
 * take over only near the end.
 */
#include "game/core/LoadingIngame.hpp"

#include "platform/runtime/engine.hpp"
#include "platform/runtime/reflect.hpp"
#include "platform/runtime/scene_manager.hpp"

void LoadingIngame::on_enable() { engine().time().set_time_scale(1); }

void LoadingIngame::LoadScene(std::string scene) { start_sequence(LoadAsync(std::move(scene))); }

// The name is taken by value because the routine outlives the call to LoadScene; a reference could
// dangle after the first wait.
platform::Sequence LoadingIngame::LoadAsync(std::string scene) {
    std::shared_ptr<platform::AsyncLoad> operation = engine().scenes().load_async(scene);
    if (!operation) co_return;  // the scene list lacks it; the loader has said so
    operation->set_allow_scene_activation(false);
    while (!operation->is_done()) {
        LoadingBar->set_fill_amount(operation->progress());
        // At 0.5 the bar shows 0.5 and the scene stays held back; from 0.9 it may activate, and
        // the loop runs on until the load is done.
        if (operation->progress() >= 0.9f) operation->set_allow_scene_activation(true);
        co_await platform::next_frame();
    }
}

AXESTORM_REGISTER_COMPONENT(LoadingIngame) {
    type.field("LoadingBar", &LoadingIngame::LoadingBar).method("LoadScene", &LoadingIngame::LoadScene);
}
