// Button targets that forward to the ad manager under a second set of names. The request,
// consent and native-destroy calls are kept for buttons that name them and do nothing.
#pragma once

#include "platform/runtime/component.hpp"

class Relay_AdsManager : public platform::Component {
public:
    void ShowNative();
    void HideNative();
    void ShowInterstitial();
    void ShowRewardedVideo();
    void RequestInterstitial() {}
    void RequestRewarded() {}
    void RequestNative() {}
    void DestroyNative() {}
    void LoadConsent() {}
    void RevokeConsent() {}
    void ForceGDPR() {}
};
