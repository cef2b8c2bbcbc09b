/*
 * Turns the enabling of a scene object into a call on the level handler. Start is tested first and
 * wins if both flags are set; with neither, nothing happens.
 */
#include "game/level/StartEnDGamePlay.hpp"

#include "game/level/InGameUiHandler.hpp"
#include "platform/runtime/reflect.hpp"

void StartEnDGamePlay::on_enable() {
    if (Start)
        inGameUiHandler->OnGamePlayObjects();
    else if (End)
        inGameUiHandler->CallLevelComplete();
}

AXESTORM_REGISTER_COMPONENT(StartEnDGamePlay) {
    type.field("Start", &StartEnDGamePlay::Start)
        .field("End", &StartEnDGamePlay::End)
        .field("inGameUiHandler", &StartEnDGamePlay::inGameUiHandler);
}
