#include "platform/render/render_quality.hpp"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace platform::render {

namespace {
std::atomic<Quality> current{Quality::high};
}

QualityProfile quality_profile(Quality quality) {
    switch (quality) {
        // Low is for a device that must hold its frame rate: its scene is kept to 960 × 540
        // pixels' worth on a larger screen, so it costs about the same on any screen.
        case Quality::low: return {1024, 1, 0, false, 0.7f, false, 960 * 540};
        case Quality::medium: return {1024, 1, 0, true, 1.0f, false};
        case Quality::high: break;
    }
    return {2048, 2, 0, true, 1.0f, true};
}

float scene_scale_for(const QualityProfile& quality, int width, int height) {
    float scale = std::clamp(quality.scene_scale, 0.25f, 1.0f);
    const double pixels = double(std::max(width, 1)) * double(std::max(height, 1));
    if (quality.most_scene_pixels > 0 && pixels * scale * scale > quality.most_scene_pixels)
        scale = std::max(0.25f, float(std::sqrt(double(quality.most_scene_pixels) / pixels)));
    return scale;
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
