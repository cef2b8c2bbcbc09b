// Shows the model of the character chosen in the menu on a character that carries all of them
// (free roam's): the animator's clips name the bones under "Model", so the chosen model takes
// that name and the others are switched off under names of their own.
#pragma once

#include <vector>

#include "platform/runtime/component.hpp"
#include "platform/runtime/game_object.hpp"

class SelectedCharacterModel : public platform::Component {
public:
    void awake() override;

    // Character 1's model first.
    std::vector<platform::Ref<platform::GameObject>> Models;
};
