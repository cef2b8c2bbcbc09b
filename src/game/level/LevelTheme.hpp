// Picks the level's music: `Themes[GameData::LevelNo]` goes on the audio source beside it and
// loops from the start. The themes are indexed by level number (entry 0 is unused), so each kind
// of level can have its own tune.
#pragma once

#include <memory>
#include <vector>

#include "platform/audio/audio_clip.hpp"
#include "platform/runtime/component.hpp"

class LevelTheme : public platform::Component {
public:
    std::vector<std::shared_ptr<const platform::audio::AudioClip>> Themes;

    void start() override;
};
