/*
 * Keeps one process-wide log behind a single mutex: write() numbers a line, echoes it, stores it
 * in a bounded ring and hands it to the listeners. Readers get copies of the ring, so they can use
 * them without the lock. The mutex is not recursive, so code holding it must not call back into
 * these functions.
 */
#include "platform/services/log.hpp"

#include <cstdio>
#include <map>

namespace platform::log {
namespace {

struct State {
    std::mutex mutex;
    std::deque<Entry> ring;
    std::size_t capacity = 8192;
    std::uint64_t sequence = 0;
    Level echo_level = Level::debug;
    bool echo = true;
    int next_listener = 1;
    std::map<int, std::function<void(const Entry&)>> listeners;
};

// Built on the first call, so other files' static initialisers can already log.
State& state() {
    static State s;
    return s;
}

}  // namespace

std::string_view level_name(Level level) {
    switch (level) {
        case Level::debug: return "debug";
        case Level::info: return "info";
        case Level::warning: return "warning";
        case Level::error: return "error";
    }
    return "?";
}

void write(Level level, std::string text) {
    auto& s = state();
    std::vector<std::function<void(const Entry&)>> listeners;
    Entry entry;
    {
        std::lock_guard lock(s.mutex);
        entry = Entry{++s.sequence, level, std::move(text)};
        if (s.echo && level >= s.echo_level)
            std::fprintf(stderr, "[%s] %s\n", level_name(level).data(), entry.text.c_str());
        s.ring.push_back(entry);
        while (s.ring.size() > s.capacity) s.ring.pop_front();
        // Listeners are copied under the lock and called after it is released, so one may log, or
        // add and remove listeners, without deadlock. One removed meanwhile can still get this
        // line.
        for (auto& [id, listener] : s.listeners) listeners.push_back(listener);
    }
    for (auto& listener : listeners) listener(entry);
}

void set_echo_level(Level level) {
    std::lock_guard lock(state().mutex);
    state().echo_level = level;
}

void set_echo(bool on) {
    std::lock_guard lock(state().mutex);
    state().echo = on;
}

std::vector<Entry> recent() {
    std::lock_guard lock(state().mutex);
    return {state().ring.begin(), state().ring.end()};
}

// With 4, 5 and 6 in the ring, since(4) gives 5 and 6.
std::vector<Entry> since(std::uint64_t after) {
    std::lock_guard lock(state().mutex);
    std::vector<Entry> out;
    for (const auto& e : state().ring)
        if (e.sequence > after) out.push_back(e);
    return out;
}

std::uint64_t last_sequence() {
    std::lock_guard lock(state().mutex);
    return state().sequence;
}

void set_capacity(std::size_t capacity) {
    std::lock_guard lock(state().mutex);
    // Zero becomes 1, so the newest line is kept.
    state().capacity = capacity == 0 ? 1 : capacity;
    while (state().ring.size() > state().capacity) state().ring.pop_front();
}

// The sequence runs on, so a mark from last_sequence() still works with since().
void clear() {
    std::lock_guard lock(state().mutex);
    state().ring.clear();
}

int add_listener(std::function<void(const Entry&)> listener) {
    std::lock_guard lock(state().mutex);
    int id = state().next_listener++;
    state().listeners.emplace(id, std::move(listener));
    return id;
}

void remove_listener(int id) {
    std::lock_guard lock(state().mutex);
    state().listeners.erase(id);
}

}  // namespace platform::log
