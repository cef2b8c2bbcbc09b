#include "platform/render/scene_rows.hpp"

#include <algorithm>
#include <cmath>

#include <epoxy/gl.h>

namespace platform::render::detail {

namespace {
// Edge smoothing reaches a pixel and a third along an edge and gathers a 2×2 block; a scene at a
// lower resolution is scaled up with its neighbours. Eight screen rows cover both.
constexpr int margin_rows = 8;
}

SceneRows SceneRows::open(int height, int screen_height, int bottom, int top) {
    if (height <= 0 || screen_height <= 0) return {};
    const int hidden_below = std::clamp(bottom - margin_rows, 0, screen_height);
    const int hidden_above = std::clamp(top - margin_rows, 0, screen_height);
    const int open_top = screen_height - hidden_above;  // one past the highest open screen row
    if (open_top <= hidden_below) return {0, 0};          // the UI hides the whole scene
    const double scale = double(height) / double(screen_height);
    const int first = std::clamp(int(std::floor(hidden_below * scale)), 0, height);
    const int last = std::clamp(int(std::ceil(open_top * scale)), first, height);
    return {first, last - first};
}

SceneRows SceneRows::scaled_to(int height, int from_height) const {
    if (from_height <= 0 || height <= 0) return {};
    const double scale = double(height) / double(from_height);
    const int lo = std::clamp(int(std::floor(first * scale)), 0, height);
    const int hi = std::clamp(int(std::ceil((first + count) * scale)), lo, height);
    return {lo, hi - lo};
}

void SceneRows::scissor(int width) const {
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, first, width, count);
}

void scissor_off() { glDisable(GL_SCISSOR_TEST); }

}  // namespace platform::render::detail
