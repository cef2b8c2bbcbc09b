// Marks the main menu's root object; it has no behaviour of its own.
#pragma once

#include "platform/runtime/component.hpp"

class Main_menu : public platform::Component {};
