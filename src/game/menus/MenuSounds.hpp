// The menus voice their clicks through the click-sound component on the main camera's object:
// each sound is a named message sent there.
#pragma once

#include <string_view>

#include "platform/runtime/engine.hpp"
#include "platform/runtime/game_object.hpp"
#include "platform/services/log.hpp"
#include "platform/runtime/value.hpp"

// Sends the sound message to the object tagged "MainCamera"; a scene without one is reported.
inline void SendSoundMessage(platform::Engine& engine, std::string_view message, const platform::Value& argument = {}) {
    platform::GameObject* camera = engine.find_with_tag("MainCamera");
    if (!camera) {
        platform::log::error("Sound message {} has no main camera to play on", message);
        return;
    }
    engine.send_message(*camera, message, argument);
}
