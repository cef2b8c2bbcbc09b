#include "platform/render/render_quality.hpp"

#include <atomic>

namespace platform::render {

namespace {
std::atomic<Quality> current{Quality::high};
}

QualityProfile quality_profile(Quality quality) {
    switch (quality) {
        case Quality::low: return {1024, 1, 0, false, 0.7f, false};
        case Quality::medium: return {1024, 1, 0, true, 1.0f, false};
        case Quality::high: break;
    }
    return {2048, 2, 0, true, 1.0f, true};
}

Quality render_quality() { return current.load(std::memory_order_relaxed); }
void set_render_quality(Quality quality) { current.store(quality, std::memory_order_relaxed); }

std::string_view quality_name(Quality quality) {
    switch (quality) {
        case Quality::low: return "Low";
        case Quality::medium: return "Medium";
        case Quality::high: break;
    }
    return "High";
}

std::optional<Quality> parse_quality(std::string_view name) {
    for (Quality q : {Quality::low, Quality::medium, Quality::high})
        if (quality_name(q) == name) return q;
    return std::nullopt;
}

Quality quality_for_frame_time(double milliseconds) {
    if (!(milliseconds >= 0)) return Quality::low;  // NaN or nonsense: the safe choice
    if (milliseconds <= 18.0) return Quality::high;
    if (milliseconds <= 25.0) return Quality::medium;
    return Quality::low;
}

}  // namespace platform::render
