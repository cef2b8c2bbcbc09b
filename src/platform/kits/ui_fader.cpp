/*
 * Turns each fade request into a sequence that sets the image's alpha once a frame from the engine
 * clock. Both directions go through start, which turns down an inactive object, stops the sequence
 * held in running_ and launches fade with a fixed start time. Alpha comes from that time, not from
 * per-frame steps, so slow frames do not lengthen a fade.
 */
#include "platform/kits/ui_fader.hpp"

#include <cmath>

#include "platform/math/helpers.hpp"
#include "platform/runtime/engine.hpp"
#include "platform/runtime/reflect.hpp"
#include "platform/services/log.hpp"

namespace platform::kits {

namespace {
// Frame times add up in floating point; a fade that is due within this reads as due.
constexpr double time_slack = 1e-6;
// An infinite time would keep the loop in fade from ending, so it becomes 0, like NaN and
// negatives.
float non_negative(float seconds) { return std::isfinite(seconds) && seconds > 0 ? seconds : 0.0f; }
}  // namespace

ui::Image* UIFader::target() const {
    if (ui::Image* i = image.get()) return i;
    return get_component<ui::Image>();
}

float UIFader::alpha() const {
    const ui::Image* i = target();
    return i ? i->color.a : 1.0f;
}

void UIFader::set_alpha(float alpha) {
    if (ui::Image* i = target()) i->color.a = alpha;
}

void UIFader::fade_in(float duration, float delay) { start(1, 0, duration, delay, true); }
void UIFader::fade_out(float duration, float delay) { start(0, 1, duration, delay, false); }

void UIFader::start(float from, float to, float duration, float delay, bool deactivate_when_done) {
    if (!is_active_and_enabled()) {
        log::warning("UIFader on '{}' cannot fade while its object is inactive", game_object().path());
        return;
    }
    if (running_) stop_sequence(running_);
    const double start_time = engine().time().time() + non_negative(delay);
    running_ = start_sequence(fade(from, to, start_time, non_negative(duration), deactivate_when_done));
}

Sequence UIFader::fade(float from, float to, double start, double duration, bool deactivate_when_done) {
    fading_ = true;
    for (;;) {
        const double now = engine().time().time();
        // With a zero duration this breaks by the start time, so the division below never sees 0.
        if (now + time_slack >= start + duration) break;
        // t stays 0 through the delay. With start 10, duration 2 and now 10.5, t is 0.25 and a
        // fade-in shows alpha 0.75.
        const double t = now <= start ? 0.0 : (now - start) / duration;
        set_alpha(lerp(from, to, float(t)));
        co_await next_frame();
    }
    set_alpha(to);
    fading_ = false;
    running_ = 0;
    // Comes last, so is_fading() is already false when the object goes inactive.
    if (deactivate_when_done) game_object().set_active(false);
}

// Defined here so that any code using the type links this file, and its registration with it.
UIFader::~UIFader() = default;

}  // namespace platform::kits

using platform::kits::UIFader;
AXESTORM_REGISTER_TYPE_NAMED(UIFader, "UIFader") {
    type.field("image", &UIFader::image)
        .field("fade_in_duration", &UIFader::fade_in_duration)
        .field("fade_in_delay", &UIFader::fade_in_delay)
        .method("FadeIn", &UIFader::fade_in_with_fields);
}
