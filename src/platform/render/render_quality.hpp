// How much the renderer spends on a frame: shadow map size and filtering, anti-aliasing and
// surface detail. One setting for the whole process, like the screen size: the game picks it
// from the measured frame time at start or from the player's choice, the renderer reads it
// every frame.
#pragma once

#include <optional>
#include <string_view>

namespace platform::render {

enum class Quality { low, medium, high };

struct QualityProfile {
    int shadow_map_size;
    int shadow_taps;      // filtered shadow-map lookups per pixel (each a 2×2 comparison)
    int msaa_samples;     // 0: no multisampling (in software it costs about as much as the rest of the frame)
    bool surface_detail;  // the shader's surface patterns
    float scene_scale;    // the scene's resolution against the screen's, scaled up to it; the UI stays sharp
    bool smooth_edges;    // anti-aliasing by a pass over the finished scene (see edge_smoothing_pass.hpp)
    int most_scene_pixels = 0;  // a cap on the scene's pixels whatever the screen (0: none)
};

// The scene's resolution against the screen's for a screen of `width` × `height`.
float scene_scale_for(const QualityProfile& quality, int width, int height);

QualityProfile quality_profile(Quality quality);

Quality render_quality();
void set_render_quality(Quality quality);

// "Low", "Medium", "High": the names the menu shows and the preferences store keeps.
std::string_view quality_name(Quality quality);
std::optional<Quality> parse_quality(std::string_view name);

// The quality that frames measured at high quality (milliseconds from one frame to the next)
// afford: high while they hold 60 fps, medium when they miss it by a little (the shadow map,
// filtering and edge smoothing it drops are most of the cost), low when they miss it by more.
Quality quality_for_frame_time(double milliseconds);

}  // namespace platform::render
