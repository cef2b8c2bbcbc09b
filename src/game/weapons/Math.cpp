/*
 * Tests the lower bound first, so with `min` above `max` a low value yields `min`.
 */
#include "game/weapons/Math.hpp"

#include "platform/services/log.hpp"

float Math::Clamp(float value, float min, float max) {
    if (value < min) {
        platform::log::debug("  01   ");
        return min;
    }
    if (value > max) {
        platform::log::debug("  00   ");
        return max;
    }
    return value;
}
