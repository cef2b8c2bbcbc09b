/*
 * Describes the three per-level record types to the reflection system, field by field, so that the
 * tables in InGameUiHandler can be filled from scene data.
 */
#include "game/level/LevelRecords.hpp"

#include "platform/runtime/reflect.hpp"

AXESTORM_REGISTER_RECORD(PlayerStats) {
    type.field("JumpValue", &PlayerStats::JumpValue)
        .field("TotalDestoryCount", &PlayerStats::TotalDestoryCount)
        .field("PlayerHealth", &PlayerStats::PlayerHealth);
}

// The _PlayersStats field is itself a record, which is why PlayerStats has a registration of its
// own above.
AXESTORM_REGISTER_RECORD(MissionsThings) {
    type.field("UiItemOff", &MissionsThings::UiItemOff)
        .field("UiItemON", &MissionsThings::UiItemON)
        .field("_PlayersStats", &MissionsThings::_PlayersStats);
}

AXESTORM_REGISTER_RECORD(CutSceneObjects) {
    type.field("FirstCutScene", &CutSceneObjects::FirstCutScene)
        .field("MidCutScene", &CutSceneObjects::MidCutScene)
        .field("LAstCutScene", &CutSceneObjects::LAstCutScene)
        .field("CutScene", &CutSceneObjects::CutScene);
}
