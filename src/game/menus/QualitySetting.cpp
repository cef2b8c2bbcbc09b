/*
 * Applies the stored picture quality, or finds one by timing frames drawn at high quality. start
 * decides which path is taken, update gathers the frame times while measuring_ is set, and
 * NextQuality ends any measurement with the player's choice. Both a finished measurement and a
 * button press apply, store and show the result, so later starts skip the timing.
 */
#include "game/menus/QualitySetting.hpp"

#include <string>

#include "game/core/Prefs.hpp"
#include "platform/render/renderer.hpp"
#include "platform/runtime/engine.hpp"
#include "platform/runtime/reflect.hpp"
#include "platform/services/log.hpp"

using platform::render::Quality;

namespace {
constexpr const char* key = "Quality";
// The first frames of a scene pay for loading; they say nothing about the drawing.
constexpr int settling_frames = 5;
}  // namespace

std::optional<Quality> QualitySetting::Stored(const platform::PrefsStore& prefs) {
    if (!prefs.has_key(key)) return std::nullopt;
    const std::string name = prefs.get_string(key);
    const auto quality = platform::render::parse_quality(name);
    // An unknown name gives the same empty result as a missing key, so start measures and the new
    // choice overwrites the bad value.
    if (!quality) platform::log::warning("Quality: stored value '{}' is not Low, Medium or High; measuring again", name);
    return quality;
}

void QualitySetting::Store(platform::PrefsStore& prefs, Quality quality) {
    prefs.set_string(key, platform::render::quality_name(quality));
}

void QualitySetting::start() {
    if (const auto stored = Stored(Prefs())) {
        platform::render::set_render_quality(*stored);
    } else {
        platform::render::set_render_quality(Quality::high);
        // Only frames that are drawn say what drawing costs: a headless run measures nothing.
        auto* renderer = engine().find_system<platform::render::Renderer>();
        // If this stays false nothing is stored, so the next start tries to measure again.
        measuring_ = renderer && renderer->is_open() && renderer->draws_every_frame();
    }
    show();
}

void QualitySetting::update() {
    if (!measuring_) return;
    ++frames_seen_;
    // Frames 1 to 5 are dropped. With MeasuredFrames at 30, summing starts at frame 6 and the
    // choice falls on frame 35, when measured is 30.
    if (frames_seen_ <= settling_frames) return;
    // Unscaled time, so a slowed or paused game clock does not distort the cost of a frame.
    measured_ms_ += double(engine().time().unscaled_delta()) * 1000.0;
    const int measured = frames_seen_ - settling_frames;
    // The lower bound of 1 makes a zero or negative MeasuredFrames mean a single frame.
    if (measured < std::max(MeasuredFrames, 1)) return;
    measuring_ = false;
    const double average = measured_ms_ / measured;
    const Quality chosen = platform::render::quality_for_frame_time(average);
    platform::log::info("Quality: {} chosen from {:.1f} ms frames", platform::render::quality_name(chosen), average);
    platform::render::set_render_quality(chosen);
    Store(Prefs(), chosen);
    show();
}

void QualitySetting::NextQuality() {
    measuring_ = false;  // the player's choice wins over a measurement still running
    // Steps from the quality in force, not from a copy kept here, and wraps from high to low.
    const Quality next = platform::render::render_quality() == Quality::low      ? Quality::medium
                         : platform::render::render_quality() == Quality::medium ? Quality::high
                                                                                 : Quality::low;
    platform::render::set_render_quality(next);
    Store(Prefs(), next);
    show();
}

void QualitySetting::show() {
    // The label is optional; without one the component still measures and applies the quality.
    if (Label) Label->text = "Quality: " + std::string(platform::render::quality_name(platform::render::render_quality()));
}

AXESTORM_REGISTER_COMPONENT(QualitySetting) {
    type.field("Label", &QualitySetting::Label)
        .field("MeasuredFrames", &QualitySetting::MeasuredFrames)
        .method("NextQuality", &QualitySetting::NextQuality);
}
