// The axis plane an orbiting prop circles in; Undefined swings all three axes.
#pragma once

#include <cstdint>

enum class Plane : std::int32_t { Undefined = 0, XY = 1, XZ = 2, ZY = 3 };
