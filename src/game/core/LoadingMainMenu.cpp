/*
 * Loads "GamePlay" in the background and shows a bar that moves in steps near the end. Each time
 * the panel is enabled, a new load starts.
 */
#include "game/core/LoadingMainMenu.hpp"

#include "platform/runtime/engine.hpp"
#include "platform/runtime/reflect.hpp"
#include "platform/runtime/scene_manager.hpp"

void LoadingMainMenu::on_enable() { start_sequence(LoadLevel()); }

platform::Sequence LoadingMainMenu::LoadLevel() {
    std::shared_ptr<platform::AsyncLoad> operation = engine().scenes().load_async("GamePlay");
    if (!operation) co_return;  // the scene list lacks it; the loader has said so
    operation->set_allow_scene_activation(false);
    while (true) {
        if (operation->is_done()) {
            LoadingBar->set_fill_amount(1.0f);
            co_return;
        }
        float progress = operation->progress();
        LoadingBar->set_fill_amount(progress);
        // The last write in a frame wins: progress of 0.85 shows as 0.8, while 0.93 is set back to
        // 0.8 and then to 0.9 below, where the scene is also released.
        if (progress >= 0.8f) LoadingBar->set_fill_amount(0.8f);
        if (progress >= 0.9f) {
            LoadingBar->set_fill_amount(0.9f);
            operation->set_allow_scene_activation(true);
        }
        co_await platform::next_frame();
    }
}

AXESTORM_REGISTER_COMPONENT(LoadingMainMenu) { type.field("LoadingBar", &LoadingMainMenu::LoadingBar); }
