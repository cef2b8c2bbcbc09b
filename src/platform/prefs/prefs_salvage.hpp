// Reading what is left of a damaged preferences database before it is moved aside, so that one
// bad page costs the player the keys on that page and not every setting. Internal to prefs/.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "platform/prefs/prefs_sqlite.hpp"

namespace platform::prefs_sqlite {

struct Salvage {
    std::map<std::string, Value, std::less<>> rows;  // rows in our format, by key
};

// Reads the prefs table of `file` row by row, stepping over rows that cannot be read. Never
// writes to the file. A file that is not a database, or has no such table, gives nothing.
Salvage salvage_rows(const std::filesystem::path& file);

}  // namespace platform::prefs_sqlite
