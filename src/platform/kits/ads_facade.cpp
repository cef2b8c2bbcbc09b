/*
 * Decides whether a requested ad can be shown, opens it as a screen on AdsOverlay and passes its
 * ending back to the game. The show calls test initialisation, the fill setting and, for
 * full-screen ads, whether one is already up; then they open the screen and keep a Ref to its
 * object. Interstitials and rewarded videos share full_screen_, so one blocks the other, while the
 * banner has its own reference. Settings are read on each request, so a changed value counts from
 * the next one.
 */
#include "platform/kits/ads_facade.hpp"

#include <algorithm>

#include "platform/kits/ads_overlay.hpp"
#include "platform/kits/ads_settings.hpp"
#include "platform/runtime/engine.hpp"
#include "platform/runtime/reflect.hpp"
#include "platform/services/log.hpp"

namespace platform::kits {

namespace {

// Registers the enum names while this file's static objects are initialised; the bool only gives
// that code a place to run.
const bool banner_enums = [] {
    register_enum<BannerPosition>("BannerPosition", {{"Top", BannerPosition::top}, {"Bottom", BannerPosition::bottom}});
    register_enum<BannerType>("BannerType", {{"SmartBanner", BannerType::smart}, {"Banner", BannerType::standard}});
    return true;
}();

// A handler that is dropped when its owner has gone.
bool owner_alive(const Ref<Component>& owner, bool owned) { return !owned || owner.get() != nullptr; }

}  // namespace

AdsFacade::AdsFacade(Engine& engine) : engine_(engine) {}

AdsSettings& AdsFacade::settings() const { return engine_.system<AdsSettingsSource>().values(); }

void AdsFacade::initialize() {
    if (initialized_) return;
    initialized_ = true;
    log::info("Ads: initialised");
}

bool AdsFacade::is_banner_on_screen() const {
    GameObject* banner = banner_.get();
    return banner && banner->active_self();
}

void AdsFacade::show_banner(BannerPosition position, BannerType type) {
    const char* where = position == BannerPosition::top ? "top" : "bottom";
    if (!initialized_) {
        log::warning("Ads: a banner was asked for before the ads were initialised; none is shown");
        return;
    }
    if (!settings().banner_fill) {
        log::info("Ads: no banner to show at the {}", where);
        return;
    }
    AdScreenDesc desc;
    desc.name = "Banner";
    desc.kind = "Banner";
    desc.text = "Advertisement";
    desc.closable = false;
    desc.color = Color{0.12f, 0.14f, 0.2f, 1};
    // y is both the anchor and the pivot height, so the banner lies inside the edge: at the top
    // (1) its upper side touches the screen's top and it hangs down 90 or 100 units.
    float y = position == BannerPosition::top ? 1.0f : 0.0f;
    if (type == BannerType::smart) {
        desc.anchor_min = {0, y};
        desc.anchor_max = {1, y};
        desc.size = {0, 90};
    } else {
        desc.anchor_min = desc.anchor_max = {0.5f, y};
        desc.size = {640, 100};
    }
    desc.pivot = {0.5f, y};
    // Recorded only once the request has passed the checks above, so a refused banner leaves the
    // old position.
    banner_position_ = position;
    if (GameObject* up = banner_.get(); up && up->active_self()) {
        AdsOverlay::relayout(*up, desc);  // one banner: a second show moves it
        log::info("Ads: banner moved to the {}", where);
        return;
    }
    AdScreen& screen = engine_.system<AdsOverlay>().open(desc);
    screen.advertiser = settings().advertiser;
    banner_ = Ref<GameObject>(&screen.game_object());
    log::info("Ads: banner shown at the {}", where);
}

void AdsFacade::hide_banner() {
    GameObject* banner = banner_.get();
    if (!banner) return;
    if (auto* screen = banner->get_component<AdScreen>()) screen->take_down();
    banner_.reset();
    log::info("Ads: banner hidden");
}

bool AdsFacade::is_full_screen_ad_showing() const {
    GameObject* up = full_screen_.get();
    return up && up->active_self();
}

bool AdsFacade::is_interstitial_available() const {
    return initialized_ && settings().interstitial_fill && !is_full_screen_ad_showing();
}

void AdsFacade::show_interstitial(ClosedHandler closed, const Component* owner) {
    ++interstitial_requests_;
    if (!is_interstitial_available()) {
        log::info("Ads: interstitial requested but none can be shown ({}); the request is dropped",
                  !initialized_ ? "the ads are not initialised"
                  : is_full_screen_ad_showing() ? "another full-screen ad is up"
                                                : "no fill");
        return;
    }
    const AdsSettings& s = settings();
    AdScreen& screen =
        engine_.system<AdsOverlay>().open_full_screen("Interstitial", "Advertisement from " + s.advertiser, s.advertiser);
    // Nobody presses the close button in a headless run, so the screen closes itself; in a window
    // closes_at stays -1 and the interstitial waits for the player.
    if (engine_.services().headless()) screen.closes_at = screen.opened_at + s.interstitial_seconds;
    Ref<Component> keeper(const_cast<Component*>(owner));
    // owned records whether an owner was given at all, since an empty keeper could mean no owner
    // or a vanished one. The advertiser is copied because s refers to the live settings, which may
    // change before the ad closes.
    screen.on_closed = [closed = std::move(closed), keeper, owned = owner != nullptr,
                        advertiser = s.advertiser](bool) {
        log::info("Ads: interstitial closed");
        if (closed && owner_alive(keeper, owned)) closed(advertiser);
    };
    full_screen_ = Ref<GameObject>(&screen.game_object());
    ++interstitials_shown_;
    log::info("Ads: interstitial shown from {}", s.advertiser);
}

void AdsFacade::show_rewarded_video(CompletedHandler completed, const Component* owner) {
    ++rewarded_requests_;
    const AdsSettings& s = settings();
    if (!initialized_ || !s.rewarded_fill || is_full_screen_ad_showing()) {
        log::info("Ads: rewarded video requested but none can be shown ({})",
                  !initialized_ ? "the ads are not initialised"
                  : is_full_screen_ad_showing() ? "another full-screen ad is up"
                                                : "no fill");
        return;
    }
    AdScreen& screen = engine_.system<AdsOverlay>().open_full_screen("RewardedVideo", "Reward in ", s.advertiser);
    // Set in windows and headless runs alike, so an untouched video finishes by itself as watched;
    // pressing the close button earlier reports false.
    screen.ends_at = screen.opened_at + s.rewarded_seconds;
    screen.countdown = float(s.rewarded_seconds);
    // Plays a viewer who leaves early: with rewarded_seconds 5 and rewarded_closed_after 2 the
    // screen closes at opened_at + 2, before ends_at, and completed gets false.
    if (engine_.services().headless() && !s.rewarded_watched)
        screen.closes_at = screen.opened_at + std::min(s.rewarded_closed_after, s.rewarded_seconds);
    Ref<Component> keeper(const_cast<Component*>(owner));
    screen.on_closed = [completed = std::move(completed), keeper, owned = owner != nullptr,
                        advertiser = s.advertiser](bool finished) {
        log::info("Ads: rewarded video {}", finished ? "watched to the end" : "closed early");
        if (completed && owner_alive(keeper, owned)) completed(finished, advertiser);
    };
    full_screen_ = Ref<GameObject>(&screen.game_object());
    ++rewarded_shown_;
    log::info("Ads: rewarded video shown from {}", s.advertiser);
}

}  // namespace platform::kits
