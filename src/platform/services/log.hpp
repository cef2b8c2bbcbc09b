// The debug log: levelled lines, echoed to stderr, kept in a ring buffer that the scenario runner
// and tests read back.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

namespace platform::log {

enum class Level { debug, info, warning, error };

struct Entry {
    std::uint64_t sequence;  // 1, 2, 3 … across the whole run; never reused
    Level level;
    std::string text;
};

std::string_view level_name(Level level);

// Writes one line. Safe from any thread (background scene loads log too).
void write(Level level, std::string text);

template <class... Args> void debug(fmt::format_string<Args...> f, Args&&... args) {
    write(Level::debug, fmt::format(f, std::forward<Args>(args)...));
}
template <class... Args> void info(fmt::format_string<Args...> f, Args&&... args) {
    write(Level::info, fmt::format(f, std::forward<Args>(args)...));
}
template <class... Args> void warning(fmt::format_string<Args...> f, Args&&... args) {
    write(Level::warning, fmt::format(f, std::forward<Args>(args)...));
}
template <class... Args> void error(fmt::format_string<Args...> f, Args&&... args) {
    write(Level::error, fmt::format(f, std::forward<Args>(args)...));
}

// Lines below this level are kept in the ring buffer but not echoed to stderr.
void set_echo_level(Level level);
void set_echo(bool on);

// The most recent lines (the ring keeps the last `capacity` lines).
std::vector<Entry> recent();
// Lines with a sequence number above `after`, oldest first.
std::vector<Entry> since(std::uint64_t after);
std::uint64_t last_sequence();
void set_capacity(std::size_t capacity);
void clear();

// Called for every line, on the writing thread; returns an id for remove_listener.
int add_listener(std::function<void(const Entry&)> listener);
void remove_listener(int id);

}  // namespace platform::log
