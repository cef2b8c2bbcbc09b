/*
 * Registers the run's values as static fields, so they belong to the class and not to any object.
 */
#include "game/core/GameData.hpp"

#include "platform/runtime/reflect.hpp"

AXESTORM_REGISTER_COMPONENT(GameData) {
    type.static_field("LevelNo", &GameData::LevelNo)
        .static_field("MusicSen", &GameData::MusicSen)
        .static_field("SoundSen", &GameData::SoundSen)
        .static_field("CharacterSelected", &GameData::CharacterSelected);
}
