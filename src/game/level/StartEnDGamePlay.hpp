// The marker at the end of a cut scene: enabling it reports the end of an opening (`Start`) or a
// closing (`End`) cut scene to the level handler.
#pragma once

#include "platform/runtime/component.hpp"
#include "platform/runtime/game_object.hpp"

class InGameUiHandler;

class StartEnDGamePlay : public platform::Component {
public:
    bool Start = false;
    bool End = false;
    platform::Ref<InGameUiHandler> inGameUiHandler;

    void on_enable() override;
};
