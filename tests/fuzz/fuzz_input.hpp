// Shared pieces of the fuzz targets: the input as text, the input as a file for readers that
// take a path, and a quiet log (every rejected input logs an error; printing them all would
// slow the run to a crawl).
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/services/log.hpp"

namespace fuzz {

inline std::string as_text(const std::uint8_t* data, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

// A folder of this process's own under the system's temporary folder, removed at exit.
inline const std::filesystem::path& scratch_dir() {
    struct Scratch {
        std::filesystem::path dir;
        Scratch() {
            dir = std::filesystem::temp_directory_path() / ("axestorm-fuzz-" + std::to_string(::getpid()));
            std::filesystem::create_directories(dir);
        }
        ~Scratch() {
            std::error_code ignored;
            std::filesystem::remove_all(dir, ignored);
        }
    };
    static Scratch scratch;
    return scratch.dir;
}

// Writes the input to `name` inside the scratch folder and returns its path.
inline std::filesystem::path as_file(const std::uint8_t* data, std::size_t size, const std::string& name) {
    std::filesystem::path file = scratch_dir() / name;
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                  std::streamsize(size));
    return file;
}

inline void quiet_log() {
    platform::log::set_echo(false);
    platform::log::set_capacity(16);
}

}  // namespace fuzz
