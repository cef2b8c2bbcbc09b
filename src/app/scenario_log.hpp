// What a scenario remembers of the log: for each text its `log` and `log_count` conditions ask
// about, how many lines contained it, and the last few lines for failure messages. Nothing else
// is kept, so a run of any length holds the same few counters.
#pragma once

#include <cstddef>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace app::scenario {

class LogWatch {
public:
    static constexpr std::size_t default_tail = 20;
    static constexpr std::size_t max_tail_line = 300;  // longer lines are cut in the tail

    explicit LogWatch(std::vector<std::string> texts, std::size_t tail_lines = default_tail);

    // Counts one line. Safe from any thread (background loads log too).
    void see(const std::string& line);
    // Lines seen that contain `text`; empty when the text was not named up front.
    std::optional<std::size_t> count(const std::string& text) const;
    // The most recent lines, oldest first.
    std::vector<std::string> tail() const;

private:
    mutable std::mutex mutex_;
    std::map<std::string, std::size_t, std::less<>> counts_;
    std::deque<std::string> tail_;
    std::size_t tail_lines_;
};

}  // namespace app::scenario
