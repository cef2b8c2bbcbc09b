// Reading a whole file into memory, never more than a stated number of bytes. The bytes are read
// in chunks until the end of the file, so a device that never ends (/dev/zero), a pipe or a file
// that grows while it is read stops at the cap instead of filling memory.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace platform {

inline constexpr std::size_t mebibyte = std::size_t{1} << 20;

// Caps far above any file the game ships (its largest scene is about 120 KiB, its longest clip
// under 200 KiB), low enough that a wrong path cannot exhaust a phone's memory.
// JSON documents: scenes, templates, scenarios, input actions, controllers, settings, layers.
inline constexpr std::size_t json_file_cap = 64 * mebibyte;
// Sound clips: 256 MiB holds over 20 minutes of 48 kHz stereo 16-bit sound.
inline constexpr std::size_t audio_file_cap = 256 * mebibyte;

struct WholeFile {
    std::string bytes;
    // Empty when the file was read; otherwise "<file>: <what went wrong>", ready for the caller's
    // own error type.
    std::string error;

    bool ok() const { return error.empty(); }
};

// Faults: the file is missing or unreadable, is a folder, fails while being read, or holds more
// than `max_bytes` ("<file>: larger than the 64 MiB such a file may hold").
WholeFile read_whole_file(const std::filesystem::path& file, std::size_t max_bytes);

// "64 MiB", "12 KiB" or "1000 bytes": a cap as messages show it.
std::string byte_size_text(std::size_t bytes);

}  // namespace platform
