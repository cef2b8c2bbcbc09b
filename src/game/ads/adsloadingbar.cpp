/*
 * Advances the ad-break bar frame by frame while LoadingCounter is set. Showing the object
 * restarts the fill and hiding it clears it, so no run begins half full.
 */
#include "game/ads/adsloadingbar.hpp"

#include "platform/runtime/engine.hpp"
#include "platform/runtime/reflect.hpp"

void adsloadingbar::start() { Restart(); }

void adsloadingbar::on_enable() { Restart(); }

void adsloadingbar::Restart() {
    TopBar->set_fill_amount(0);
    LoadingCounter = true;
}

void adsloadingbar::on_disable() {
    TopBar->set_fill_amount(0);
    LoadingCounter = false;
}

void adsloadingbar::update() {
    if (!LoadingCounter) return;
    if (TopBar->fill_amount() < 1.0f) {
        // Half a unit per unscaled second fills the bar in 2 seconds: a frame of 0.02 seconds adds
        // 0.01. Fullness is noticed on the following update.
        TopBar->set_fill_amount(TopBar->fill_amount() + engine().time().unscaled_delta() * 0.5f);
        return;
    }
    LoadingCounter = false;
    if (CloseonComp) {
        // Cleared before hiding, so that the request applies to one run only.
        CloseonComp = false;
        game_object().set_active(false);
    }
}

void adsloadingbar::CloseonComplete() { CloseonComp = true; }

AXESTORM_REGISTER_COMPONENT(adsloadingbar) {
    type.field("LoadingCounter", &adsloadingbar::LoadingCounter)
        .field("TopBar", &adsloadingbar::TopBar)
        .method("CloseonComplete", &adsloadingbar::CloseonComplete);
}
