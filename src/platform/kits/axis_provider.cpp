/*
 * Calls an axis function, giving 0 when it is empty or its result is not finite.
 */
#include "platform/kits/axis_provider.hpp"

#include <cmath>

namespace platform::kits {

float AxisProvider::call(const Function& f, std::string_view axis) {
    if (!f) return 0.0f;
    const float v = f(axis);
    return std::isfinite(v) ? v : 0.0f;
}

}  // namespace platform::kits
