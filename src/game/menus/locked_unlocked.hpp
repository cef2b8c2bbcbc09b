// One character's ownership marker: the Unlocked object once the character is bought (its
// ownership key exists), the Locked one until then.
#pragma once

#include <string>

#include "platform/runtime/component.hpp"
#include "platform/runtime/game_object.hpp"

class locked_unlocked : public platform::Component {
public:
    int CHar_number = 0;
    platform::Ref<platform::GameObject> Locked;
    platform::Ref<platform::GameObject> Unlocked;

    void on_enable() override;
    void lockunlock();
};

// The ownership key of a character: "unlocked_chars" followed by its number in decimal.
inline std::string OwnershipKey(int character) { return "unlocked_chars" + std::to_string(character); }
