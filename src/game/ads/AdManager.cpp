/*
 * Runs the game's ads through one manager that the rest of the game finds through _Instance. On
 * awake it claims that place, then sets up the banner, the medium rectangle and the app-open ad as
 * far as the fields allow. Interstitials and rewarded videos start on request and report back
 * through callbacks that hold a weak view of the manager. A rewarded video's outcome leaves
 * through the preferences store, not through a return value. The level reports at the end share
 * the class but touch none of the ad state.
 */
#include "game/ads/AdManager.hpp"

#include <fmt/format.h>

#include "game/core/Prefs.hpp"
#include "platform/kits/ads_overlay.hpp"
#include "platform/kits/analytics_sdk.hpp"
#include "platform/runtime/engine.hpp"
#include "platform/runtime/game_object.hpp"
#include "platform/runtime/reflect.hpp"
#include "platform/services/log.hpp"

using platform::kits::AdMediation;
using platform::kits::AdsFacade;
using platform::kits::AdsOverlay;
using platform::kits::AnalyticsSdk;
using platform::kits::ProgressionStatus;

namespace {
// The constant exists so that its initialiser runs during static initialisation and registers the
// enum's names. The strings are how a position is written as text, so they must stay in step with
// any text that names them.
const bool mbr_positions = [] {
    platform::register_enum<MBRPosition>("MBRPosition", {{"TopLeft", MBRPosition::TopLeft},
                                                         {"TopCenter", MBRPosition::TopCenter},
                                                         {"TopRight", MBRPosition::TopRight},
                                                         {"Centered", MBRPosition::Centered},
                                                         {"CenterLeft", MBRPosition::CenterLeft},
                                                         {"CenterRight", MBRPosition::CenterRight},
                                                         {"BottomLeft", MBRPosition::BottomLeft},
                                                         {"BottomCenter", MBRPosition::BottomCenter},
                                                         {"BottomRight", MBRPosition::BottomRight}});
    return true;
}();
}  // namespace

// The order matters: the facade is initialised before it is asked about a banner, and the instance
// is settled before any timed call is queued.
void AdManager::awake() {
    auto& facade = engine().system<AdsFacade>();
    facade.initialize();

    // One manager for the whole run: a later copy removes itself at the end of this frame. Its
    // remaining set-up still runs, but its timed calls and event handlers die with it.
    if (_Instance) {
        engine().destroy(game_object());
    } else {
        _Instance = this;
        engine().dont_destroy_on_load(game_object());
    }

    // A banner already on screen is left alone. The position is copied by number, so BottomCenter
    // (7) becomes the ad-view position numbered 7; reordering either enum would move the
    // rectangle. The copy is made at once, ahead of the delayed InitializeMRecAds that reads it.
    if (AutoLoadBannerOnStart && !facade.is_banner_on_screen()) {
        MBRposition = static_cast<platform::kits::AdViewPosition>(static_cast<int>(MBRPosition));
        invoke("ShowBanner", 3);
    }
    // The delayed call is made by name, so the string must match the one registered at the bottom
    // of this file.
    if (HasKeyAnd(MRecAdUnitId, "Enter_MBR_ADUnit")) invoke("InitializeMRecAds", 3);
    // App-open ads wait for the mediation service's own start signal rather than a fixed delay.
    if (HasKeyAnd(AppOpenAdUnitId, "Enter_AppOpen_ADUnit"))
        engine().system<AdMediation>().on_sdk_initialized(this, [this] { AppOpenSetUp(); });
}

// True only when both the SDK key and the unit id have been filled in. A field counts as unfilled
// when it is empty or still holds its default text: with the key left at "Enter_SDK_Key" the
// answer is false whatever the unit is.
bool AdManager::HasKeyAnd(const std::string& unit, const char* placeholder) const {
    return !MediationSdkKey.empty() && !unit.empty() && MediationSdkKey != "Enter_SDK_Key" && unit != placeholder;
}

// ---- app-open ads -------------------------------------------------------------------------------

void AdManager::AppOpenSetUp() {
    // Subscribed before the first attempt to show, so that closing even the first ad already
    // triggers the next load.
    engine().system<AdMediation>().app_open_hidden.add(this, [this](const std::string&) { OnAppOpenDismissedEvent(); });
    ShowAdIfReady();
}

// Each call does one of two things: it shows an ad that is ready, or asks for one to be loaded. A
// call that only loads shows nothing afterwards by itself; the ad appears on a later call, such as
// the next return to the game.
void AdManager::ShowAdIfReady() {
    auto& sdk = engine().system<AdMediation>();
    if (sdk.is_app_open_ready(AppOpenAdUnitId)) sdk.show_app_open(AppOpenAdUnitId);
    else sdk.load_app_open(AppOpenAdUnitId);
}

// Loads the next ad as soon as one is closed, so that it can be ready by the next resume.
void AdManager::OnAppOpenDismissedEvent() { engine().system<AdMediation>().load_app_open(AppOpenAdUnitId); }

// Only the return to the game (paused is false) tries an ad; going into the background does
// nothing.
void AdManager::on_application_pause(bool paused) {
    if (!paused) ShowAdIfReady();
}

// ---- interstitials ------------------------------------------------------------------------------

void AdManager::ShowInterstitial() {
    // The routine runs under the engine's guard: nothing it does reaches the caller.
    try {
        start_sequence(InterstitialRoutine());
    } catch (...) {
        engine().report_exception(this, "ShowInterstitial");
    }
}

// The manager's first child is the ad-break overlay, so its active flag tells whether a break is
// running. The empty check must come first, because front() on an empty list is undefined.
bool AdManager::AdOnScreen() const {
    const auto& children = game_object().children();
    const bool ad_break = !children.empty() && children.front()->active_self();
    return ad_break || engine().system<AdsOverlay>().full_screen_open();
}

// Leaves before touching the overlay when no interstitial is available, so the player never sits
// through a break with no ad behind it. Otherwise it shows the first child, waits, hides it and
// then opens the ad. The overlay must be the first child: at(0) throws if there are no children.
platform::Sequence AdManager::InterstitialRoutine() {
    auto& facade = engine().system<AdsFacade>();
    if (!facade.is_interstitial_available()) co_return;
    platform::GameObject& overlay = *game_object().children().at(0);
    overlay.set_active(true);
    // The delay is in milliseconds and the division is done in floating point, so 1500 waits 1.5
    // seconds, not 1. Real time is used so that a paused game cannot stretch the break. With 0 or
    // less there is no wait, and the overlay is hidden again in the same step.
    if (IntestetailAdbreakDelay > 0) co_await platform::wait_real_seconds(IntestetailAdbreakDelay / 1000.0);
    // The overlay is fetched again: the wait may have outlived the first child.
    game_object().children().at(0)->set_active(false);
    // The ad may close long after this routine has ended, so the callback keeps a Ref and does
    // nothing if the manager is gone by then.
    facade.show_interstitial([self = platform::Ref<AdManager>(this)](const std::string& advertiser) {
        if (AdManager* m = self.get()) m->InterstitialClosed(advertiser);
    }, this);
}

void AdManager::InterstitialClosed(std::string advertiser) {
    platform::log::debug("Interstitial closed from: {} -> Resume Game ", advertiser);
}

// ---- rewarded videos ----------------------------------------------------------------------------

void AdManager::showRewardedVideo() {
    // The callback carries the outcome to CompleteMethod, with the same check for a manager that
    // has since been destroyed.
    engine().system<AdsFacade>().show_rewarded_video(
        [self = platform::Ref<AdManager>(this)](bool watched, const std::string& advertiser) {
            if (AdManager* m = self.get()) m->CompleteMethod(watched, advertiser);
        },
        this);
}

void AdManager::CompleteMethod(bool completed, std::string advertiser) {
    platform::log::debug("Closed rewarded from: {} -> Completed {}", advertiser, completed ? "True" : "False");
    // Stores 1 for a video watched to the end and 2 for one that was not. Both outcomes write, so
    // a reader can tell a refused reward from a result that has not arrived.
    Prefs().set_int("reward", completed ? 1 : 2);
}

// ---- the medium rectangle -----------------------------------------------------------------------

void AdManager::InitializeMRecAds() {
    // The handlers are added before the ad is created, so that no event from its first load is
    // missed. They only write to the log.
    auto& sdk = engine().system<AdMediation>();
    sdk.mrec_loaded.add(this, [](const std::string&) { platform::log::debug("MRec ad loaded"); });
    sdk.mrec_load_failed.add(this, [](const std::string&, platform::kits::AdErrorCode code) {
        platform::log::debug("MRec ad failed to load with error code: {}", platform::kits::error_code_name(code));
    });
    sdk.mrec_clicked.add(this, [](const std::string&) { platform::log::debug("MRec ad clicked"); });
    sdk.mrec_revenue_paid.add(this, [](const std::string&) { platform::log::debug("MRec ad revenue paid"); });
    // Uses the converted MBRposition, not the MBRPosition field that scene data sets.
    sdk.create_mrec(MRecAdUnitId, MBRposition);
}

void AdManager::ShowMRec() { engine().system<AdMediation>().show_mrec(MRecAdUnitId); }

void AdManager::HideMRec() { engine().system<AdMediation>().hide_mrec(MRecAdUnitId); }

// ---- banner -------------------------------------------------------------------------------------

void AdManager::ShowBanner() {
    engine().system<AdsFacade>().show_banner(BannerPosition, platform::kits::BannerType::smart);
}

void AdManager::HideBanner() { engine().system<AdsFacade>().hide_banner(); }

// ---- level reports ------------------------------------------------------------------------------

void AdManager::LevelAnalyticsStart(int LevelSelected) {
    // The level number is part of the event text: level 4 is sent as "Start 4". AnalyticsManager
    // words its events differently, so the same level reported through both appears under two
    // texts.
    engine().system<AnalyticsSdk>().send_progression_event(ProgressionStatus::start, fmt::format("Start {}", LevelSelected));
}

void AdManager::LevelAnalyticscompleted(int LevelSelected) {
    engine().system<AnalyticsSdk>().send_progression_event(ProgressionStatus::complete,
                                                           fmt::format("Complete {}", LevelSelected));
}

void AdManager::LevelAnalyticsfailed(int LevelSelected) {
    engine().system<AnalyticsSdk>().send_progression_event(ProgressionStatus::fail, fmt::format("Failed {}", LevelSelected));
}

// The strings are the names by which data and timed calls reach these members; "ShowBanner" and
// "InitializeMRecAds" are also used by awake. CompleteMethod is left out, as only the
// rewarded-video callback calls it.
AXESTORM_REGISTER_COMPONENT(AdManager) {
    type.field("MediationSdkKey", &AdManager::MediationSdkKey)
        .field("AutoLoadBannerOnStart", &AdManager::AutoLoadBannerOnStart)
        .field("BannerPosition", &AdManager::BannerPosition)
        .field("MRecAdUnitId", &AdManager::MRecAdUnitId)
        .field("MBRPosition", &AdManager::MBRPosition)
        .field("AppOpenAdUnitId", &AdManager::AppOpenAdUnitId)
        .field("IntestetailAdbreakDelay", &AdManager::IntestetailAdbreakDelay)
        .static_field("_Instance", &AdManager::_Instance)
        .method("ShowInterstitial", &AdManager::ShowInterstitial)
        .method("showRewardedVideo", &AdManager::showRewardedVideo)
        .method("ShowMRec", &AdManager::ShowMRec)
        .method("HideMRec", &AdManager::HideMRec)
        .method("ShowBanner", &AdManager::ShowBanner)
        .method("HideBanner", &AdManager::HideBanner)
        .method("ShowAdIfReady", &AdManager::ShowAdIfReady)
        .method("InitializeMRecAds", &AdManager::InitializeMRecAds)
        .method("OnAppOpenDismissedEvent", &AdManager::OnAppOpenDismissedEvent)
        .method("InterstitialClosed", &AdManager::InterstitialClosed)
        .method("LevelAnalyticsStart", &AdManager::LevelAnalyticsStart)
        .method("LevelAnalyticscompleted", &AdManager::LevelAnalyticscompleted)
        .method("LevelAnalyticsfailed", &AdManager::LevelAnalyticsfailed);
}
