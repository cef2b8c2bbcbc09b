// Runs the built axestorm program with a command line and collects what it printed.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

namespace program {

struct Run {
    int exit_code;
    std::string output;  // stdout and stderr together
};

// Runs a shell command line as it stands; add " 2>&1" to it to collect its errors too.
inline Run run_command(const std::string& command) {
    Run result{-1, {}};
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return result;
    char buffer[4096];
    while (std::size_t n = fread(buffer, 1, sizeof buffer, pipe)) result.output.append(buffer, n);
    int status = pclose(pipe);
    result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// Runs the program with `arguments`; `environment` ("NAME=value ...") is set for it alone.
inline Run run(const std::string& arguments, const std::string& environment = "") {
    std::string prefix = environment.empty() ? "" : "env " + environment + " ";
    return run_command(prefix + AXESTORM_BINARY + " " + arguments + " 2>&1");
}

// A fresh folder per test, removed afterwards: the preferences store and any copied game data.
struct TempFolder {
    std::filesystem::path path;
    TempFolder() {
        path = std::filesystem::temp_directory_path() /
               ("axestorm-app-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name() + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~TempFolder() { std::filesystem::remove_all(path); }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
};

}  // namespace program
