// The per-level records the level scene is configured with.
#pragma once

#include <vector>

#include "platform/runtime/game_object.hpp"

// A level's player values.
struct PlayerStats {
    float JumpValue = 1.2f;
    float TotalDestoryCount = 4;
    int PlayerHealth = 500;
};

// A level's HUD items and player values.
struct MissionsThings {
    std::vector<platform::Ref<platform::GameObject>> UiItemOff;
    std::vector<platform::Ref<platform::GameObject>> UiItemON;
    PlayerStats _PlayersStats;
};

// A level's cut scenes: the container plays whichever of its three parts are active inside it.
struct CutSceneObjects {
    platform::Ref<platform::GameObject> FirstCutScene;
    platform::Ref<platform::GameObject> MidCutScene;
    platform::Ref<platform::GameObject> LAstCutScene;
    platform::Ref<platform::GameObject> CutScene;
};
