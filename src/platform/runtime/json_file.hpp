// Reading the game's JSON files (scenes, templates, controllers, scenarios) the same way
// everywhere: faults name the file and line, absurd nesting is refused before it can exhaust the
// stack, and values come out as reflection Values.
#pragma once

#include <filesystem>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/runtime/value.hpp"

namespace platform {

// "<file>: cannot be read" or "<file>: line N: not valid JSON (…)".
class JsonFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

nlohmann::json read_json_file(const std::filesystem::path& file);
// The same for text already in memory; `source` names it in messages.
nlohmann::json parse_json_text(const std::string& text, const std::string& source);

// A JSON value as a Value. With `object_paths`, an object {"ref": "A/B"} is an ObjectPath (the
// way scene files write references); otherwise it is a record like any other object.
Value json_to_value(const nlohmann::json& j, bool object_paths = false);

}  // namespace platform
