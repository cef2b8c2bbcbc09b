// The level selection panel: each time it opens, levels up to the stored "Levels" show their
// playable button and the rest their locked one. Element 0 of both arrays belongs to no level.
#pragma once

#include <vector>

#include "platform/runtime/component.hpp"
#include "platform/runtime/game_object.hpp"

class LevelSelection : public platform::Component {
public:
    std::vector<platform::Ref<platform::GameObject>> UnlockButtons;
    std::vector<platform::Ref<platform::GameObject>> LockedButtons;

    void on_enable() override;
};
