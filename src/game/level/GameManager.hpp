// The level scene's coordinator: wins and losses reach the level handler through it.
#pragma once

#include "platform/runtime/component.hpp"
#include "platform/runtime/game_object.hpp"

class InGameUiHandler;

class GameManager : public platform::Component {
public:
    platform::Ref<InGameUiHandler> _ingamegui;
    static inline platform::Ref<GameManager> Instance;

    void start() override;

    // Completes the level without a closing cut scene, two real seconds later.
    void GameWon();
    // Switches the level's play objects off now and shows the failure panel four real seconds later.
    void GameLoss();
    // Starts the closing step at once.
    void LevelCompleteCutScene();

private:
    platform::Sequence WinAfterDelay();
    platform::Sequence LossSequence();
};
