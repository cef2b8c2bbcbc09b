// The game's view of the preferences store: the store of the running engine.
#pragma once

#include "platform/prefs/prefs_store.hpp"
#include "platform/runtime/engine.hpp"

inline platform::PrefsStore& Prefs() { return platform::Engine::current().prefs(); }
