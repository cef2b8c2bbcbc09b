/*
 * Counts, for a fixed set of texts, the lines containing each, and keeps a bounded tail; one mutex
 * guards both between logging threads and readers.
 */
#include "app/scenario_log.hpp"

namespace app::scenario {

LogWatch::LogWatch(std::vector<std::string> texts, std::size_t tail_lines) : tail_lines_(tail_lines) {
    for (auto& text : texts) counts_.emplace(std::move(text), 0);
}

void LogWatch::see(const std::string& line) {
    std::lock_guard lock(mutex_);
    // Adds 1 per line, even when the text occurs in it twice.
    for (auto& [text, n] : counts_) n += line.find(text) != std::string::npos;
    // Without this return, a zero limit would pop from an empty deque.
    if (tail_lines_ == 0) return;
    if (tail_.size() == tail_lines_) tail_.pop_front();
    tail_.push_back(line.size() > max_tail_line ? line.substr(0, max_tail_line) + "..." : line);
}

std::optional<std::size_t> LogWatch::count(const std::string& text) const {
    std::lock_guard lock(mutex_);
    auto it = counts_.find(text);
    if (it == counts_.end()) return std::nullopt;
    return it->second;
}

std::vector<std::string> LogWatch::tail() const {
    std::lock_guard lock(mutex_);
    return {tail_.begin(), tail_.end()};
}

}  // namespace app::scenario
