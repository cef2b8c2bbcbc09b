/*
 * Passes button calls on to the ad manager and keeps no state of its own. The instance is looked
 * up on every call, so a button always reaches the current manager.
 */
#include "game/ads/Relay_AdsManager.hpp"

#include "game/ads/AdManager.hpp"
#include "platform/runtime/reflect.hpp"

// The manager is expected to exist; an empty reference is reported by the engine's guard.
void Relay_AdsManager::ShowNative() { AdManager::_Instance->ShowMRec(); }
// The "Native" names here stand for the medium rectangle: show and hide go to ShowMRec and
// HideMRec.
void Relay_AdsManager::HideNative() { AdManager::_Instance->HideMRec(); }
void Relay_AdsManager::ShowInterstitial() { AdManager::_Instance->ShowInterstitial(); }
// Nothing comes back to the button; the outcome is written later to the "reward" preference.
void Relay_AdsManager::ShowRewardedVideo() { AdManager::_Instance->showRewardedVideo(); }
void Relay_AdsManager::ShowBanner() { AdManager::_Instance->ShowBanner(); }
void Relay_AdsManager::HideBanner() { AdManager::_Instance->HideBanner(); }

// The calls with empty bodies are registered too, so that a button naming one of them still finds
// a method.
AXESTORM_REGISTER_COMPONENT(Relay_AdsManager) {
    type.method("ShowNative", &Relay_AdsManager::ShowNative)
        .method("HideNative", &Relay_AdsManager::HideNative)
        .method("ShowInterstitial", &Relay_AdsManager::ShowInterstitial)
        .method("ShowRewardedVideo", &Relay_AdsManager::ShowRewardedVideo)
        .method("ShowBanner", &Relay_AdsManager::ShowBanner)
        .method("HideBanner", &Relay_AdsManager::HideBanner)
        .method("RequestInterstitial", &Relay_AdsManager::RequestInterstitial)
        .method("RequestRewarded", &Relay_AdsManager::RequestRewarded)
        .method("RequestNative", &Relay_AdsManager::RequestNative)
        .method("DestroyNative", &Relay_AdsManager::DestroyNative)
        .method("LoadConsent", &Relay_AdsManager::LoadConsent)
        .method("RevokeConsent", &Relay_AdsManager::RevokeConsent)
        .method("ForceGDPR", &Relay_AdsManager::ForceGDPR);
}
