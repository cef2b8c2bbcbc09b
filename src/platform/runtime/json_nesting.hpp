// Guards the JSON reader against documents nested so deeply that parsing them would exhaust the
// stack (the reader recurses once per level).
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace platform {

inline constexpr int max_json_nesting = 256;

// The byte offset where the text first exceeds `max_depth` levels of arrays and objects, or
// nothing when it stays within them. Brackets inside strings do not count.
std::optional<std::size_t> json_nesting_exceeded(std::string_view text, int max_depth = max_json_nesting);

}  // namespace platform
