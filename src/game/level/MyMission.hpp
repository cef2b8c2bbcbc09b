// Marks a level's mission root in the scene; it has no behaviour of its own.
#pragma once

#include "platform/runtime/component.hpp"

class MyMission : public platform::Component {};
