// Internal to the render module: the rows of the scene's target left to be seen. An opaque bar
// across the whole screen at its top or bottom (an ad banner) hides the scene beneath it, which is
// then not drawn: about a twelfth of a 16:9 screen's pixels, each costly in software.
#pragma once

namespace platform::render::detail {

struct SceneRows {
    int first = 0;  // the lowest row drawn, from the bottom
    int count = 0;  // rows drawn from there up

    // The rows of a target `height` rows high, drawn for a screen `screen_height` rows high whose
    // `bottom` and `top` rows are covered. A few covered rows next to the open ones are still
    // drawn: edge smoothing and scaling up read a pixel's neighbours.
    static SceneRows open(int height, int screen_height, int bottom, int top);
    // The same rows of a target `height` rows high that covers the same view.
    SceneRows scaled_to(int height, int from_height) const;

    // Limits drawing (clears and blits with it) to these rows of a target `width` wide.
    void scissor(int width) const;
};

// Lifts any limit on drawing.
void scissor_off();

}  // namespace platform::render::detail
