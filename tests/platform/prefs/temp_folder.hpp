// A scratch folder for one test, removed with everything in it afterwards.
#pragma once

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

#include <fmt/format.h>

#include "platform/services/log.hpp"

namespace prefs_test {

class TempFolder {
public:
    TempFolder() {
        // The counter separates folders within a process and the pid separates processes running
        // at once; being atomic, it gives no number twice even across threads.
        static std::atomic<int> counter{0};
        path_ = std::filesystem::temp_directory_path() /
                fmt::format("axestorm-prefs-{}-{}", ::getpid(), counter++);
        // Pids are reused, so a run that ended without its destructors may have left a folder of
        // this name.
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        // The error_code overload reports failure without throwing; an exception leaving a
        // destructor would end the test program.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    // A copy would share the path, and whichever object died first would delete the folder under
    // the other.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

    std::vector<std::string> names() const {
        std::vector<std::string> out;
        // Lists direct children only, in an unspecified order, so compare several names after
        // sorting.
        for (const auto& e : std::filesystem::directory_iterator(path_))
            out.push_back(e.path().filename().string());
        return out;
    }

private:
    std::filesystem::path path_;
};

// A file that cannot be opened gives an empty string, just as an empty file does.
inline std::string read_file(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces existing contents but does not create missing parent folders.
inline void write_file(const std::filesystem::path& p, std::string_view bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Log lines at `level` written after sequence number `after`.
inline std::vector<std::string> logged(std::uint64_t after, platform::log::Level level) {
    std::vector<std::string> out;
    for (const auto& e : platform::log::since(after))
        if (e.level == level) out.push_back(e.text);
    return out;
}

}  // namespace prefs_test
