// Button targets that forward to the ad manager under a second set of names. The request,
// consent and native-destroy calls are kept for buttons that name them and do nothing. The
// manager lives outside any one scene, so a scene's buttons reach its banner through here too.
#pragma once

#include "platform/runtime/component.hpp"

class Relay_AdsManager : public platform::Component {
public:
    void ShowNative();
    void HideNative();
    void ShowInterstitial();
    void ShowRewardedVideo();
    void ShowBanner();
    void HideBanner();
    void RequestInterstitial() {}
    void RequestRewarded() {}
    void RequestNative() {}
    void DestroyNative() {}
    void LoadConsent() {}
    void RevokeConsent() {}
    void ForceGDPR() {}
};
