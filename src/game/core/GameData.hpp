// The choices of the current run, carried from one scene to the next. Scene loads do not reset
// it and it is not stored by itself: its owners copy values between it and the preferences.
#pragma once

#include "platform/runtime/component.hpp"

class GameData : public platform::Component {
public:
    static inline int LevelNo = 1;
    static inline float MusicSen = 0.5f;
    static inline float SoundSen = 0.5f;
    static inline int CharacterSelected = 1;
};
