// A full-screen fader: its image goes from opaque to transparent (fade in, revealing the scene)
// or back (fade out), in scaled time after an optional delay. A finished fade-in deactivates
// the fader's object so that it no longer covers or blocks anything.
#pragma once

#include "platform/runtime/component.hpp"
#include "platform/runtime/object.hpp"
#include "platform/ui/image.hpp"

namespace platform::kits {

class UIFader : public Component {
public:
    ~UIFader() override;
    Ref<ui::Image> image;  // the image faded; the Image on this object when empty
    float fade_in_duration = 1;  // used by the bound method FadeIn
    float fade_in_delay = 0;

    // Starts from opaque at once; transparent and inactive `delay + duration` seconds later.
    void fade_in(float duration, float delay);
    // Starts from transparent; opaque `delay + duration` seconds later, and stays active.
    void fade_out(float duration, float delay);
    void fade_in_with_fields() { fade_in(fade_in_duration, fade_in_delay); }

    bool is_fading() const { return fading_; }
    // The image's alpha, 0 … 1 (1 without an image).
    float alpha() const;

private:
    Sequence fade(float from, float to, double start, double duration, bool deactivate_when_done);
    void start(float from, float to, float duration, float delay, bool deactivate_when_done);
    void set_alpha(float alpha);
    ui::Image* target() const;

    SequenceId running_ = 0;
    bool fading_ = false;
};

}  // namespace platform::kits
