/*
 * Turns a drop in the watched character's health into a strength from 1 down to 0, which Show
 * writes as alpha to the images collected in awake. Each update first makes sure it watches a live
 * character, then compares its health with the last seen value, then fades. Enabling forgets the
 * watched character, so damage taken while this was off does not flash.
 */
#include "game/player/HitFlash.hpp"

#include <algorithm>

#include "game/player/PlayerHealth.hpp"
#include "platform/runtime/engine.hpp"
#include "platform/runtime/game_object.hpp"
#include "platform/runtime/reflect.hpp"
#include "platform/ui/image.hpp"

void HitFlash::awake() {
    for (platform::ui::Image* image : game_object().get_components_in_children<platform::ui::Image>(true))
        strips_.emplace_back(image);
}

void HitFlash::on_enable() {
    flash_ = 0;
    watched_.reset();
    Show();
}

void HitFlash::update() {
    PlayerHealth* health = watched_.get();
    if (!health || !health->is_active_and_enabled()) {
        platform::GameObject* player = engine().find_with_tag("Player");
        PlayerHealth* found = player ? player->get_component<PlayerHealth>() : nullptr;
        // A new character in play starts from its own health, not from a hit.
        if (found != health && found) last_health_ = found->TotalHeath;
        watched_ = found;
        health = found;
    }
    if (health) {
        if (health->TotalHeath < last_health_) flash_ = 1;
        last_health_ = health->TotalHeath;
    }
    if (flash_ > 0) {
        // With Fade 0.4 and a frame of 0.02 s the strength loses 0.05, so 1 becomes 0.95. A Fade
        // of zero or less clears it at once instead of dividing by it.
        flash_ = Fade > 0 ? std::max(0.0f, flash_ - engine().time().delta() / Fade) : 0.0f;
        Show();
    }
}

void HitFlash::Show() {
    for (auto& strip : strips_)
        if (platform::ui::Image* image = strip.get()) image->color.a = PeakAlpha * flash_;
}

AXESTORM_REGISTER_COMPONENT(HitFlash) { type.field("PeakAlpha", &HitFlash::PeakAlpha).field("Fade", &HitFlash::Fade); }
