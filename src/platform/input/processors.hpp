// Processors: value transforms written in a binding's or an action's "processors" text, applied
// in order, for example "invertVector2(invertX=false),scaleVector2(x=0.05,y=0.05)".
//
//   invert                      negates a button, axis or vector
//   invertVector2(invertX, invertY)  / invertVector3(invertX, invertY, invertZ)   (each default true)
//   scale(factor)               multiplies a button or axis (default 1)
//   scaleVector2(x, y) / scaleVector3(x, y, z)                                   (each default 1)
//   normalizeVector2 / normalizeVector3   unit length (zero stays zero)
//   clamp(min, max)             limits a button or axis
//   axisDeadzone(min, max) / stickDeadzone(min, max)   dead zones (defaults 0.125 and 0.925)
// Names compare without regard to case; unknown processors are reported when the document is
// read and then skipped.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/input/input_value.hpp"

namespace platform::input {

struct InputProcessor {
    std::string name;  // lower case
    std::vector<std::pair<std::string, float>> parameters;  // names in lower case; true = 1, false = 0
    float parameter(std::string_view key, float fallback) const;
};

// Unknown names and malformed parameters are left out; each is described in `problems`.
std::vector<InputProcessor> parse_processors(std::string_view text, std::vector<std::string>* problems = nullptr);
InputValue apply_processors(const std::vector<InputProcessor>& processors, InputValue value);

}  // namespace platform::input
