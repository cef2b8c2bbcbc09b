// Hides other objects whenever its own object shows: a result panel takes the HUD and the
// on-screen controls off the screen, so only the panel stands over the dimmed level.
#pragma once

#include <vector>

#include "platform/runtime/component.hpp"
#include "platform/runtime/game_object.hpp"

class HideOnShow : public platform::Component {
public:
    std::vector<platform::Ref<platform::GameObject>> Objects;

    void on_enable() override;
};
