/*
 * Passes level results on to the UI handler, either at once or through a sequence that waits
 * first. Other components reach it through the static Instance.
 */
#include "game/level/GameManager.hpp"

#include "game/level/InGameUiHandler.hpp"
#include "platform/runtime/reflect.hpp"

// Instance is assigned here, so code that uses it has to run after this `start`.
void GameManager::start() { Instance = this; }

void GameManager::GameWon() { start_sequence(WinAfterDelay()); }

void GameManager::GameLoss() { start_sequence(LossSequence()); }

void GameManager::LevelCompleteCutScene() { _ingamegui->OnCutSceneAtEnd(); }

platform::Sequence GameManager::WinAfterDelay() {
    // Real seconds pass even while the time scale is 0, so a paused game does not hold up the
    // result.
    co_await platform::wait_real_seconds(2);
    _ingamegui->CallLevelComplete();
}

platform::Sequence GameManager::LossSequence() {
    _ingamegui->MakeThingOff();
    co_await platform::wait_real_seconds(4);
    _ingamegui->ShowLevelFail();
}

AXESTORM_REGISTER_COMPONENT(GameManager) {
    type.field("_ingamegui", &GameManager::_ingamegui)
        .method("GameWon", &GameManager::GameWon)
        .method("GameLoss", &GameManager::GameLoss)
        .method("LevelCompleteCutScene", &GameManager::LevelCompleteCutScene);
}
