// The ads facade: banners, interstitials and rewarded videos from the local ad network. In a
// window the ads are overlay screens the player closes; headless runs answer from the ad
// settings (ads_settings.hpp). Every handler is called on the main thread, in a frame phase,
// never from inside the call that asked for the ad.
//
//   auto& ads = engine.system<AdsFacade>();
//   ads.initialize();
//   if (ads.is_interstitial_available()) ads.show_interstitial([](std::string advertiser) { … }, this);
#pragma once

#include <functional>
#include <string>

#include "platform/runtime/engine_system.hpp"
#include "platform/runtime/object.hpp"

namespace platform {
class Component;
class Engine;
class GameObject;
}

namespace platform::kits {

class AdScreen;
struct AdsSettings;

enum class BannerPosition { top, bottom };
// Smart banners span the screen's width; standard ones are 320 × 50 units, centred.
enum class BannerType { smart, standard };

class AdsFacade : public EngineSystem {
public:
    using ClosedHandler = std::function<void(const std::string& advertiser)>;
    using CompletedHandler = std::function<void(bool watched_to_end, const std::string& advertiser)>;

    explicit AdsFacade(Engine& engine);

    // Starts the ad network; repeated calls do nothing more. Until then no ad is shown.
    void initialize();
    bool is_initialized() const { return initialized_; }

    bool is_banner_on_screen() const;
    // Shows the banner (or moves it); with no banner to fill, nothing shows and the flag stays off.
    void show_banner(BannerPosition position, BannerType type);
    void hide_banner();
    BannerPosition banner_position() const { return banner_position_; }

    // Whether show_interstitial would put an ad on screen now.
    bool is_interstitial_available() const;
    // Shows an interstitial; `closed` gets the advertiser's name when the player closes it. When
    // no interstitial can be shown (none filled, another full-screen ad is up) the request is
    // logged and dropped, and `closed` is never called. A handler whose `owner` is gone by
    // then is not called either.
    void show_interstitial(ClosedHandler closed, const Component* owner = nullptr);

    // Shows a rewarded video; `completed` is called once when it closes, with whether it was
    // watched to the end. When no video can be shown, `completed` is never called.
    void show_rewarded_video(CompletedHandler completed, const Component* owner = nullptr);

    // Whether a full-screen ad (interstitial or rewarded video) is up.
    bool is_full_screen_ad_showing() const;

    // What reached the facade so far (diagnostics and tests).
    int interstitial_requests() const { return interstitial_requests_; }
    int interstitials_shown() const { return interstitials_shown_; }
    int rewarded_requests() const { return rewarded_requests_; }
    int rewarded_shown() const { return rewarded_shown_; }

private:
    AdsSettings& settings() const;

    Engine& engine_;
    bool initialized_ = false;
    Ref<GameObject> banner_;
    BannerPosition banner_position_ = BannerPosition::bottom;
    Ref<GameObject> full_screen_;
    int interstitial_requests_ = 0;
    int interstitials_shown_ = 0;
    int rewarded_requests_ = 0;
    int rewarded_shown_ = 0;
};

}  // namespace platform::kits
