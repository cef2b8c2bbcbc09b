/*
 * Runs the ad manager against the local ad services in simulated time and checks its start-up, ad
 * breaks, rewards, app-open ads and the rule that one manager survives. The fixture shortens the
 * services' delays, and make_manager builds an object laid out like the template. Banners and
 * interstitials are observed at the facade, the medium rectangle and app-open ads at the mediation
 * service, and other outcomes in the log, the prefs or the analytics file. Start-up has a step
 * three seconds in, so many tests run to just before or just after that mark.
 */
#include <functional>

#include <gmock/gmock.h>

#include "ads_game_support.hpp"
#include "game/ads/AdManager.hpp"
#include "game/ads/MBREnableDisable.hpp"
#include "game/ads/Relay_AdsManager.hpp"
#include "game/ads/adsloadingbar.hpp"
#include "platform/kits/ad_mediation.hpp"
#include "platform/kits/ads_facade.hpp"
#include "platform/kits/ads_overlay.hpp"
#include "platform/prefs/prefs_store.hpp"
#include "platform/ui/image.hpp"

using namespace platform;
using platform::kits::AdMediation;
using platform::kits::AdsFacade;
using platform::kits::AdViewPosition;

namespace {

// Counts how often the ad-break overlay is shown.
struct ShowCounter : Component {
    int shown = 0;
    void on_enable() override { ++shown; }
};

// overlay and bar_fill are null until make_manager runs and then belong to the manager made last;
// a second call overwrites them.
struct AdManagerTest : ads_game_test::EngineTest {
    GameObject* overlay = nullptr;
    ui::Image* bar_fill = nullptr;

    AdManagerTest() {
        AdManager::_Instance.reset();
        // With these values the service starts at 0.5 s and a load takes another 0.5 s, so an ad
        // asked for at start-up is ready at about 1.0 s. The run times in the tests are chosen
        // around these marks.
        ad_settings().sdk_start_delay = 0.5;
        ad_settings().load_seconds = 0.5;
        ad_settings().interstitial_seconds = 1.0;
    }

    // A manager like the template's: child 0 is the ad-break overlay with its bar. The fields
    // are set before its creation hook runs, as scene data would.
    AdManager& make_manager(const std::function<void(AdManager&)>& configure = {}) {
        GameObject& root = engine.create_object("AdManager");
        root.set_active(false);
        // Has to be the first child created, because the manager finds its overlay as child 0.
        overlay = &engine.create_object("AdBreak", &root);
        overlay->set_active(false);
        bar_fill = &engine.create_object("Fill", overlay).add_component<ui::Image>();
        overlay->add_component<adsloadingbar>().TopBar = bar_fill;
        // Added while the overlay is inactive, so the count starts at zero and building the
        // manager does not raise it.
        overlay->add_component<ShowCounter>();
        auto& manager = root.add_component<AdManager>();
        if (configure) configure(manager);
        root.set_active(true);
        return manager;
    }
    // Any text that is neither empty nor one of the placeholders counts as real. Being static, it
    // can be handed to make_manager directly as the configure function.
    static void with_real_keys(AdManager& m) {
        m.MediationSdkKey = "key";
        m.MRecAdUnitId = "rect-unit";
        m.AppOpenAdUnitId = "open-unit";
    }
    AdsFacade& facade() { return engine.system<AdsFacade>(); }
    AdMediation& sdk() { return engine.system<AdMediation>(); }
};

// Start-up checks the key and units before setting anything up, but the resume path does not: it
// asks for the placeholder unit, finds no ad ready and starts a load. Four seconds cover both the
// service start and the three-second step.
TEST_F(AdManagerTest, PlaceholdersSkipMRecAndAppOpenSetUpButAResumeStillAsks) {
    make_manager();
    run_for(4);
    EXPECT_EQ(sdk().mrec("Enter_MBR_ADUnit"), nullptr);
    EXPECT_EQ(log_count("app-open ad for"), 0u) << "no app-open set-up after start-up";
    EXPECT_EQ(sdk().app_open_hidden.size(), 0u);
    EXPECT_FALSE(facade().is_banner_on_screen());

    engine.application_pause(true);
    EXPECT_EQ(log_count("app-open ad for"), 0u) << "only a resume asks";
    engine.application_pause(false);
    EXPECT_EQ(log_count("app-open ad for 'Enter_AppOpen_ADUnit' ready? no"), 1u);
    EXPECT_EQ(log_count("loading an app-open ad for 'Enter_AppOpen_ADUnit'"), 1u);
}

struct KeyCase {
    const char* key;
    const char* mrec_unit;
    const char* open_unit;
    bool mrec_set_up;
    bool app_open_set_up;
};

class AdManagerKeys : public AdManagerTest, public ::testing::WithParamInterface<KeyCase> {};

// An empty or placeholder key blocks both ad kinds, while a bad unit blocks only its own kind. For
// example, a real key with an empty rectangle unit still loads the app-open ad.
TEST_P(AdManagerKeys, SetUpNeedsAKeyAndAUnitThatAreNeitherEmptyNorPlaceholders) {
    const KeyCase& c = GetParam();
    make_manager([&](AdManager& m) {
        m.MediationSdkKey = c.key;
        m.MRecAdUnitId = c.mrec_unit;
        m.AppOpenAdUnitId = c.open_unit;
    });
    run_for(4);
    EXPECT_EQ(sdk().mrec(c.mrec_unit) != nullptr, c.mrec_set_up);
    EXPECT_EQ(log_count("loading an app-open ad") > 0, c.app_open_set_up);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, AdManagerKeys,
    ::testing::Values(KeyCase{"key", "rect", "open", true, true},
                      KeyCase{"Enter_SDK_Key", "rect", "open", false, false},
                      KeyCase{"", "rect", "open", false, false},
                      KeyCase{"key", "Enter_MBR_ADUnit", "open", false, true},
                      KeyCase{"key", "", "open", false, true},
                      KeyCase{"key", "rect", "Enter_AppOpen_ADUnit", true, false},
                      KeyCase{"key", "rect", "", true, false}));

TEST_F(AdManagerTest, AppOpenAdShowsWhenReadyOnResumeAndTheNextOneLoadsWhenItCloses) {
    make_manager(with_real_keys);
    run_for(0.55);  // started: the set-up found no ad ready and asked for one
    EXPECT_EQ(sdk().app_open_state("open-unit"), AdMediation::LoadState::loading);
    run_for(0.55);
    EXPECT_EQ(sdk().app_open_state("open-unit"), AdMediation::LoadState::ready);
    engine.application_pause(true);
    engine.application_pause(false);
    EXPECT_TRUE(sdk().is_app_open_showing());
    ad_settings().app_open_fill = true;
    // The ad opened at about 1.1 s closes near 2.1 s, and this run ends at about 2.15 s. The next
    // load, begun on closing, is then still inside its half second, so the state is loading and
    // not yet ready.
    run_for(1.05);  // headless, it closes itself after a second
    EXPECT_FALSE(sdk().is_app_open_showing());
    EXPECT_EQ(sdk().app_open_state("open-unit"), AdMediation::LoadState::loading);
}

// created_at is where the rectangle really ends up, which differs from wanted when the banner is
// off.
struct BannerCase {
    bool auto_banner;
    MBRPosition wanted;
    AdViewPosition created_at;
};

class AdManagerMRecPosition : public AdManagerTest, public ::testing::WithParamInterface<BannerCase> {};

// Without the automatic banner the wanted BottomRight is ignored and the rectangle is created at
// top_left. The runs to 2.9 s and then 3.1 s bracket the three-second wait, showing that neither
// ad appears early.
TEST_P(AdManagerMRecPosition, IsTakenFromMBRPositionOnlyWhenTheBannerIsSetUp) {
    const BannerCase& c = GetParam();
    make_manager([&](AdManager& m) {
        with_real_keys(m);
        m.AutoLoadBannerOnStart = c.auto_banner;
        m.BannerPosition = platform::kits::BannerPosition::bottom;
        m.MBRPosition = c.wanted;
    });
    run_for(2.9);
    EXPECT_FALSE(facade().is_banner_on_screen());
    EXPECT_EQ(sdk().mrec("rect-unit"), nullptr);
    run_for(0.2);
    ASSERT_NE(sdk().mrec("rect-unit"), nullptr);
    EXPECT_EQ(sdk().mrec("rect-unit")->position, c.created_at);
    EXPECT_EQ(facade().is_banner_on_screen(), c.auto_banner);
    if (c.auto_banner) EXPECT_EQ(facade().banner_position(), platform::kits::BannerPosition::bottom);
}

INSTANTIATE_TEST_SUITE_P(Positions, AdManagerMRecPosition,
                         ::testing::Values(BannerCase{false, MBRPosition::BottomRight, AdViewPosition::top_left},
                                           BannerCase{true, MBRPosition::BottomRight, AdViewPosition::bottom_right},
                                           BannerCase{true, MBRPosition::Centered, AdViewPosition::centered}));

// Five real seconds at time scale 0 must not count towards the wait, so the full three seconds are
// still due once the scale is back at 1. The ad break behaves the other way and runs on real time.
TEST_F(AdManagerTest, BannerWaitsThreeSecondsOfGameTime) {
    make_manager([](AdManager& m) { m.AutoLoadBannerOnStart = true; });
    engine.time().set_time_scale(0);
    run_for(5);
    EXPECT_FALSE(facade().is_banner_on_screen());
    engine.time().set_time_scale(1);
    run_for(3.05);
    EXPECT_TRUE(facade().is_banner_on_screen());
}

// The delay is in milliseconds, so the break lasts 2 s. The overlay is up as soon as the call
// returns, the bar is half full after 1 s, nothing is requested by 1.95 s, and by 2.05 s the
// overlay is gone and the facade has its request. Setting the time scale to 0 right after the call
// shows that a paused game does not hold the break up.
TEST_F(AdManagerTest, InterstitialAskedForWhilePausedArrivesAfterTheBreakInRealTime) {
    AdManager& manager = make_manager([](AdManager& m) { m.IntestetailAdbreakDelay = 2000; });
    run_for(0.1);
    manager.ShowInterstitial();
    engine.time().set_time_scale(0);
    EXPECT_TRUE(overlay->active_self());
    run_for(1.0);
    EXPECT_NEAR(bar_fill->fill_amount(), 0.5f, 0.02f) << "the bar fills in real time";
    run_for(0.95);
    EXPECT_TRUE(overlay->active_self());
    EXPECT_EQ(facade().interstitial_requests(), 0);
    run_for(0.1);
    EXPECT_FALSE(overlay->active_self());
    EXPECT_EQ(facade().interstitial_requests(), 1);
    EXPECT_EQ(facade().interstitials_shown(), 1);
    EXPECT_EQ(bar_fill->fill_amount(), 0.0f) << "hiding the overlay resets its bar";
    // The interstitial lasts 1 s in this fixture and opened at about 2.0 s, so it has closed by
    // 3.05 s.
    run_for(1.0);
    EXPECT_EQ(log_count("Interstitial closed from: house -> Resume Game "), 1u);
}

// Each request keeps its own 2 s wait: the first, made at 0 s, ends at 2.0 s and the second, made
// at 0.1 s, at 2.1 s. The checks fall at 1.95, 2.05 and 2.15 s and see 0, 1 and 2 requests. The
// overlay goes away with the first and must not come back for the second.
TEST_F(AdManagerTest, TwoRequestsDuringOneBreakShowTheOverlayOnceAndBothReachTheFacade) {
    AdManager& manager = make_manager([](AdManager& m) { m.IntestetailAdbreakDelay = 2000; });
    run_for(0.1);
    manager.ShowInterstitial();
    run_for(0.1);
    manager.ShowInterstitial();
    run_for(1.85);
    EXPECT_TRUE(overlay->active_self());
    EXPECT_EQ(facade().interstitial_requests(), 0);
    run_for(0.1);  // the first break is over
    EXPECT_FALSE(overlay->active_self());
    EXPECT_EQ(facade().interstitial_requests(), 1);
    run_for(0.1);
    EXPECT_EQ(facade().interstitial_requests(), 2);
    EXPECT_FALSE(overlay->active_self());
    EXPECT_EQ(overlay->get_component<ShowCounter>()->shown, 1);
}

// When no interstitial can be filled, the request stops before the break: no overlay, and nothing
// passed to the facade even after the 0.5 s delay has gone by.
TEST_F(AdManagerTest, WithoutAnInterstitialTheOverlayIsNeverShown) {
    ad_settings().interstitial_fill = false;
    AdManager& manager = make_manager([](AdManager& m) { m.IntestetailAdbreakDelay = 500; });
    manager.ShowInterstitial();
    run_for(1);
    EXPECT_EQ(overlay->get_component<ShowCounter>()->shown, 0);
    EXPECT_EQ(facade().interstitial_requests(), 0);
}

// The delay is left at its default here. The request is counted without running a frame, so the
// whole path is finished when the call returns.
TEST_F(AdManagerTest, ZeroDelayGoesStraightToTheFacade) {
    AdManager& manager = make_manager();
    manager.ShowInterstitial();
    EXPECT_EQ(facade().interstitial_requests(), 1);
    EXPECT_FALSE(overlay->active_self());
}

// Fetching child 0 of the bare object faults. The fault has to end as an error entry in the log,
// since callers such as game code are not expected to catch anything.
TEST_F(AdManagerTest, AFaultInTheRoutineNeverReachesTheCaller) {
    GameObject& bare = engine.create_object("AdManager");
    AdManager& manager = bare.add_component<AdManager>();  // no overlay child
    EXPECT_NO_THROW(manager.ShowInterstitial());
    auto lines = log::since(log_start);
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const log::Entry& e) { return e.level == log::Level::error; }));
}

// stored is 1 for an ad watched to the end, 2 for one closed early, and 0 when no ad was
// available, in which case the key must stay absent.
struct RewardCase {
    bool fill;
    bool watched;
    int stored;  // 0: nothing stored
};

class AdManagerReward : public AdManagerTest, public ::testing::WithParamInterface<RewardCase> {};

TEST_P(AdManagerReward, StoresTheOutcomeUnderReward) {
    const RewardCase& c = GetParam();
    ad_settings().rewarded_fill = c.fill;
    ad_settings().rewarded_watched = c.watched;
    AdManager& manager = make_manager();
    manager.showRewardedVideo();
    run_for(5);
    if (c.stored == 0) {
        EXPECT_FALSE(engine.prefs().has_key("reward"));
        EXPECT_EQ(log_count("Closed rewarded from"), 0u);
    } else {
        // The fallback of -1 matches no expected outcome, so a missing key cannot pass for a
        // stored one.
        EXPECT_EQ(engine.prefs().get_int("reward", -1), c.stored);
        EXPECT_EQ(log_count(std::string("Closed rewarded from: house -> Completed ") + (c.watched ? "True" : "False")), 1u);
    }
}

INSTANTIATE_TEST_SUITE_P(Outcomes, AdManagerReward,
                         ::testing::Values(RewardCase{true, true, 1}, RewardCase{true, false, 2}, RewardCase{false, true, 0}));

// The second manager finds the instance taken and removes itself. Its delayed set-up must stop
// too, or the rectangle and the app-open load would each be logged twice.
TEST_F(AdManagerTest, ALaterManagerRemovesItselfAndItsSetUpDiesWithIt) {
    AdManager& first = make_manager(with_real_keys);
    make_manager(with_real_keys);
    EXPECT_EQ(AdManager::_Instance.get(), &first);
    run_for(4);
    std::vector<GameObject*> managers;
    engine.for_each_object([&](GameObject& o) {
        if (o.get_component<AdManager>()) managers.push_back(&o);
    });
    ASSERT_EQ(managers.size(), 1u);
    EXPECT_EQ(managers[0], &first.game_object());
    EXPECT_TRUE(first.game_object().persistent());
    EXPECT_EQ(log_count("MRec for 'rect-unit' created"), 1u);
    EXPECT_EQ(log_count("loading an app-open ad for 'open-unit'"), 1u);
}

TEST_F(AdManagerTest, MRecHandlersLogTheServiceEvents) {
    AdManager& manager = make_manager(with_real_keys);
    // Past the three-second set-up; the 0.6 s after ShowMRec then covers the half-second load.
    run_for(3.1);
    manager.ShowMRec();
    run_for(0.6);
    EXPECT_EQ(log_count("MRec ad loaded"), 1u);
    EXPECT_EQ(log_count("MRec ad revenue paid"), 1u);
    engine.find_any("AdsOverlay/MRec")->get_component<platform::kits::AdScreen>()->click();
    EXPECT_EQ(log_count("MRec ad clicked"), 1u);

    // The settings are changed before the rectangle is created again, so that the new load picks
    // up the failure and its error text.
    ad_settings().mrec_fill = false;
    ad_settings().mrec_error = "NetworkError";
    manager.InitializeMRecAds();  // created again, and this time it fails
    run_for(0.6);
    EXPECT_GE(log_count("MRec ad failed to load with error code: NetworkError"), 1u);
}

// The first set_active(false) comes before a manager exists and covers the case where there is
// nothing to hide. The 3.6 s run then takes in the three-second set-up and the half-second load.
TEST_F(AdManagerTest, MBREnableDisableShowsTheMRecWhileItsObjectIsEnabled) {
    GameObject& panel = engine.create_object("Panel");
    panel.add_component<MBREnableDisable>();
    panel.set_active(false);  // no manager yet: nothing happens
    make_manager(with_real_keys);
    run_for(3.6);
    panel.set_active(true);
    EXPECT_TRUE(sdk().mrec("rect-unit")->visible);
    panel.set_active(false);
    EXPECT_FALSE(sdk().mrec("rect-unit")->visible);
}

// call_method returns true even though the relay's method faults, because the guard catches the
// fault and logs it. The relay is older than the manager yet reaches it afterwards, so it looks
// the instance up when called.
TEST_F(AdManagerTest, RelayForwardsAndAMissingManagerIsCaughtByTheGuard) {
    GameObject& buttons = engine.create_object("Buttons");
    auto& relay = buttons.add_component<Relay_AdsManager>();
    EXPECT_TRUE(engine.call_method(relay, "ShowRewardedVideo"));  // no manager: logged, not thrown
    EXPECT_GE(log_count("AdManager"), 1u);
    make_manager();
    engine.call_method(relay, "ShowRewardedVideo");
    engine.call_method(relay, "RequestInterstitial");
    run_for(5);
    EXPECT_EQ(engine.prefs().get_int("reward"), 1);
}

// No frame is run between the calls and the read, so each report must be in the file when its call
// returns. The file holds one JSON record per line, in call order.
TEST_F(AdManagerTest, LevelReportsSendTheirShortTexts) {
    AdManager& manager = make_manager();
    manager.LevelAnalyticsStart(3);
    manager.LevelAnalyticscompleted(3);
    manager.LevelAnalyticsfailed(12);
    std::ifstream in(data_dir / "analytics.jsonl");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_THAT(lines[0], ::testing::AllOf(::testing::HasSubstr(R"("status":"start")"), ::testing::HasSubstr(R"("text":"Start 3")")));
    EXPECT_THAT(lines[1], ::testing::AllOf(::testing::HasSubstr(R"("status":"complete")"), ::testing::HasSubstr(R"("text":"Complete 3")")));
    EXPECT_THAT(lines[2], ::testing::AllOf(::testing::HasSubstr(R"("status":"fail")"), ::testing::HasSubstr(R"("text":"Failed 12")")));
}

// The bar needs 2 s of real time, so it is half full after 1 s even at time scale 0.
// CloseonComplete arms a single close: at 2.1 s the bar has filled, its object is hidden and the
// fill is back to 0. Enabled again, it starts over, is full within 2.2 s and stays visible.
TEST_F(AdManagerTest, AdBreakBarFillsInTwoRealSecondsAndCanHideItsObject) {
    GameObject& holder = engine.create_object("Bar");
    auto& fill = engine.create_object("Fill", &holder).add_component<ui::Image>();
    holder.set_active(false);
    auto& bar = holder.add_component<adsloadingbar>();
    bar.TopBar = &fill;
    holder.set_active(true);
    engine.time().set_time_scale(0);
    run_for(1);
    EXPECT_NEAR(fill.fill_amount(), 0.5f, 0.02f);
    bar.CloseonComplete();
    run_for(1.1);
    EXPECT_EQ(fill.fill_amount(), 0.0f) << "full, then hidden, which empties it";
    EXPECT_FALSE(holder.active_self());
    EXPECT_FALSE(bar.LoadingCounter);
    holder.set_active(true);
    run_for(2.2);
    EXPECT_TRUE(holder.active_self()) << "the close request was used up";
    EXPECT_EQ(fill.fill_amount(), 1.0f);
}

}  // namespace
