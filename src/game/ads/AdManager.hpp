// The game's one ad controller. Spawned once (by adInitialize) and kept across scene loads, it
// shows the banner, the app-open ad, interstitials after an ad break, rewarded videos for the
// reward store (their outcome goes to the "reward" preference) and the medium rectangle.
#pragma once

#include <string>

#include "platform/kits/ad_mediation.hpp"
#include "platform/kits/ads_facade.hpp"
#include "platform/runtime/component.hpp"
#include "platform/runtime/object.hpp"
#include "platform/runtime/sequence.hpp"

// Where the medium rectangle goes; the numbers are the mediation service's ad-view positions.
enum class MBRPosition {
    TopLeft = 0,
    TopCenter = 1,
    TopRight = 2,
    Centered = 3,
    CenterLeft = 4,
    CenterRight = 5,
    BottomLeft = 6,
    BottomCenter = 7,
    BottomRight = 8,
};

class AdManager : public platform::Component {
public:
    static inline platform::Ref<AdManager> _Instance;

    std::string MediationSdkKey = "Enter_SDK_Key";
    bool AutoLoadBannerOnStart = false;
    platform::kits::BannerPosition BannerPosition = platform::kits::BannerPosition::top;
    std::string MRecAdUnitId = "Enter_MBR_ADUnit";
    ::MBRPosition MBRPosition = ::MBRPosition::BottomCenter;
    std::string AppOpenAdUnitId = "Enter_AppOpen_ADUnit";
    // Milliseconds of ad break (real time) before an interstitial.
    int IntestetailAdbreakDelay = 0;

    void awake() override;
    void on_application_pause(bool paused) override;

    void ShowInterstitial();
    void showRewardedVideo();
    void ShowMRec();
    void HideMRec();
    void ShowBanner();
    void HideBanner();
    void ShowAdIfReady();
    void InitializeMRecAds();
    void OnAppOpenDismissedEvent();
    void InterstitialClosed(std::string advertiser);
    void CompleteMethod(bool completed, std::string advertiser);
    void LevelAnalyticsStart(int LevelSelected);
    void LevelAnalyticscompleted(int LevelSelected);
    void LevelAnalyticsfailed(int LevelSelected);

    // The ad break's bar or a full-screen ad is over the game, waiting for its time or the player:
    // play must not carry on (or hold the mouse pointer) behind it.
    bool AdOnScreen() const;

    // The position the MRec is created at (set from MBRPosition when the banner is set up).
    platform::kits::AdViewPosition mrec_position() const { return MBRposition; }

private:
    platform::kits::AdViewPosition MBRposition = platform::kits::AdViewPosition::top_left;

    platform::Sequence InterstitialRoutine();
    void AppOpenSetUp();
    bool HasKeyAnd(const std::string& unit, const char* placeholder) const;
};
