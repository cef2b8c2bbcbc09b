/*
 * Runs the ads facade inside a real engine and checks what a game sees of it: which requests put
 * an ad on screen, when their handlers run and with what result. Settings are changed through a
 * live reference, requests go to the facade, and run_for then steps frames so that ads can time
 * out and call back. Full-screen ads and the banner are looked up by object path under two
 * separate roots. Headless runs end an interstitial by themselves, while with headless off it
 * stays up until its close button is clicked.
 */
#include <optional>

#include <gmock/gmock.h>

#include "ads_test_support.hpp"
#include "platform/kits/ads_facade.hpp"
#include "platform/kits/ads_overlay.hpp"
#include "platform/kits/ads_settings.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/ui_system.hpp"

using namespace platform;
using namespace platform::kits;

namespace {

// An empty component, needed only as an owner whose destruction must silence a handler.
class Owner : public Component {};

struct AdsFacadeTest : ads_test::ServiceTest {
    AdsFacade& ads() { return engine().system<AdsFacade>(); }
    // Returns a reference to the values in use, so a test can change a setting between two
    // requests and the next one sees it.
    AdsSettings& settings() { return engine().system<AdsSettingsSource>().values(); }
    // The banner has a root of its own; every other name is looked up under the full-screen root.
    static std::string path_of(const std::string& name) {
        return (name == "Banner" ? "AdsOverlay/" : "AdsFullScreen/") + name;
    }
    GameObject* screen(const std::string& name) { return engine().find_any(path_of(name)); }
    void click_close(const std::string& name) {
        GameObject* close = engine().find_any(path_of(name) + "/Close");
        // A failed ASSERT in a helper returns from the helper alone, so the calling test carries
        // on after it.
        ASSERT_NE(close, nullptr);
        close->get_component<ui::Button>()->click();
    }
};

// Without initialize() the three requests are dropped: no handler runs in five seconds of frames,
// and not even the root objects are made.
TEST_F(AdsFacadeTest, NothingShowsBeforeInitialisation) {
    bool called = false;
    EXPECT_FALSE(ads().is_interstitial_available());
    ads().show_interstitial([&](const std::string&) { called = true; });
    ads().show_rewarded_video([&](bool, const std::string&) { called = true; });
    ads().show_banner(BannerPosition::top, BannerType::smart);
    run_for(5);
    EXPECT_FALSE(called);
    EXPECT_FALSE(ads().is_banner_on_screen());
    EXPECT_EQ(engine().find_any("AdsOverlay"), nullptr);
    EXPECT_EQ(engine().find_any("AdsFullScreen"), nullptr);
}

// 1.4 s is 84 frames and the ad is still up; 12 more bring it to 1.6 s, past the 1.5 s set here.
TEST_F(AdsFacadeTest, HeadlessInterstitialClosesAfterItsTimeAndNamesTheAdvertiser) {
    settings().interstitial_seconds = 1.5;
    ads().initialize();
    // Being optional, this tells "not called yet" apart from a call with an empty name.
    std::optional<std::string> closed_by;
    ads().show_interstitial([&](const std::string& advertiser) { closed_by = advertiser; });
    EXPECT_FALSE(closed_by) << "the handler must not run inside the request";
    ASSERT_NE(screen("Interstitial"), nullptr);
    EXPECT_TRUE(screen("Interstitial")->active_in_hierarchy());
    EXPECT_FALSE(ads().is_interstitial_available()) << "one full-screen ad at a time";
    engine().time().set_time_scale(0);  // a paused game does not hold the ad up
    run_for(1.4);
    EXPECT_FALSE(closed_by);
    run_for(0.2);
    EXPECT_EQ(closed_by, "house");
    EXPECT_EQ(screen("Interstitial"), nullptr);
    EXPECT_TRUE(ads().is_interstitial_available());
}

// The second request is refused because the first ad is still up, the third because fill is off by
// then. Refused requests still count as requests, but their handlers never run, so a caller can't
// wait on the handler to learn of a refusal.
TEST_F(AdsFacadeTest, ARequestThatCannotBeShownIsCountedAndDropped) {
    ads().initialize();
    int closed = 0;
    ads().show_interstitial([&](const std::string&) { ++closed; });
    ads().show_interstitial([&](const std::string&) { ++closed; });
    // Fill is switched off while the first ad is up. That ad is not withdrawn: it still closes and
    // calls its handler.
    settings().interstitial_fill = false;
    run_for(3);
    ads().show_interstitial([&](const std::string&) { ++closed; });
    run_for(3);
    EXPECT_EQ(ads().interstitial_requests(), 3);
    EXPECT_EQ(ads().interstitials_shown(), 1);
    EXPECT_EQ(closed, 1);
}

TEST_F(AdsFacadeTest, AHandlerWhoseOwnerIsGoneIsNotCalled) {
    ads().initialize();
    GameObject& holder = engine().create_object("Holder");
    Owner& owner = holder.add_component<Owner>();
    bool called = false;
    ads().show_rewarded_video([&](bool, const std::string&) { called = true; }, &owner);
    // The owner goes while the video is still running, so the handler is already registered and
    // has to be dropped, not merely refused.
    engine().destroy(holder);
    run_for(5);
    EXPECT_FALSE(called);
}

// With headless off there is no time limit, so even 30 s of frames leave the interstitial open.
// The click runs the handler at once, inside click_close.
TEST_F(AdsFacadeTest, ThePlayerClosesAnInterstitialWithItsCloseButton) {
    engine().services().set_headless(false);
    ads().initialize();
    bool closed = false;
    ads().show_interstitial([&](const std::string&) { closed = true; });
    run_for(30);
    EXPECT_FALSE(closed) << "in a window the ad waits for the player";
    click_close("Interstitial");
    EXPECT_TRUE(closed);
    // No frame has run since the click, so the object can still be found; it is already switched
    // off.
    EXPECT_FALSE(screen("Interstitial")->active_self());
}

// One way for a rewarded video to end, with the result its handler must get and the time from
// request to call.
struct RewardCase {
    bool headless;
    // Decides the outcome of a headless run. In a window an early close reports false even when
    // this is true, as the last case shows.
    bool watched_setting;
    double close_at;  // seconds after the start at which the player presses close; < 0: never
    bool expected_watched;
    double expected_after;
};

class AdsRewardedVideo : public AdsFacadeTest, public ::testing::WithParamInterface<RewardCase> {};

// Headless, the video ends alone after 3 s as watched, or after 1 s as not watched. In a window it
// reports true once the 3 s are over without any click, and false at 2 s when closed there. The
// five further seconds show that no second call follows, even after an early close.
TEST_P(AdsRewardedVideo, ReportsWhetherItWasWatchedToTheEndOnce) {
    const RewardCase& c = GetParam();
    engine().services().set_headless(c.headless);
    settings().rewarded_seconds = 3;
    settings().rewarded_closed_after = 1;
    settings().rewarded_watched = c.watched_setting;
    ads().initialize();
    int calls = 0;
    bool watched = false;
    // Starts below any real time, so a handler that never ran also fails the timing check.
    double at = -1;
    ads().show_rewarded_video([&](bool w, const std::string&) {
        ++calls;
        watched = w;
        at = engine().time().real_time();
    });
    double start = engine().time().real_time();
    if (c.close_at >= 0) {
        run_for(c.close_at);
        // Makes sure the click comes before the end: after 2 of 3 seconds there must still be time
        // left.
        EXPECT_GT(screen("RewardedVideo")->get_component<AdScreen>()->countdown, 0.0f);
        click_close("RewardedVideo");
    }
    run_for(5);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(watched, c.expected_watched);
    // Handlers run on frame boundaries, so two frames of 1/60 s are allowed either way.
    EXPECT_NEAR(at - start, c.expected_after, 1.0 / 30);
}

INSTANTIATE_TEST_SUITE_P(Outcomes, AdsRewardedVideo,
                         ::testing::Values(RewardCase{true, true, -1, true, 3.0},
                                           RewardCase{true, false, -1, false, 1.0},
                                           RewardCase{false, true, -1, true, 3.0},
                                           RewardCase{false, true, 2.0, false, 2.0}));

// No fill differs from an unfinished video: the handler is not called with false, it is not called
// at all.
TEST_F(AdsFacadeTest, NoRewardedVideoMeansNoCallAtAll) {
    settings().rewarded_fill = false;
    ads().initialize();
    bool called = false;
    ads().show_rewarded_video([&](bool, const std::string&) { called = true; });
    run_for(5);
    EXPECT_FALSE(called);
    EXPECT_EQ(screen("RewardedVideo"), nullptr);
}

TEST_F(AdsFacadeTest, BannerFlagFollowsShowAndHideAndNoFill) {
    ads().initialize();
    ads().show_banner(BannerPosition::top, BannerType::smart);
    EXPECT_TRUE(ads().is_banner_on_screen());
    EXPECT_EQ(ads().banner_position(), BannerPosition::top);
    ads().show_banner(BannerPosition::bottom, BannerType::smart);
    EXPECT_EQ(engine().find_any("AdsOverlay")->children().size(), 1u) << "a second show moves the one banner";
    // An anchor at y = 0 is the bottom edge, so the banner object itself has moved and not just
    // the stored position.
    EXPECT_EQ(screen("Banner")->get_component<ui::RectTransform>()->anchor_min.y, 0.0f);
    EXPECT_EQ(ads().banner_position(), BannerPosition::bottom);
    ads().hide_banner();
    EXPECT_FALSE(ads().is_banner_on_screen());
    // With no fill a show request leaves the flag false, so a game that lays out its screen by the
    // flag keeps no room for a missing banner.
    settings().banner_fill = false;
    ads().show_banner(BannerPosition::bottom, BannerType::smart);
    EXPECT_FALSE(ads().is_banner_on_screen());
}

// The banner is requested after the video, so creation order alone would put it on top. The last
// graphic drawn must still belong to the video.
TEST_F(AdsFacadeTest, FullScreenAdsDrawAndTakePressesAboveALaterBanner) {
    ads().initialize();
    ads().show_rewarded_video([](bool, const std::string&) {});
    ads().show_banner(BannerPosition::bottom, BannerType::smart);
    auto drawn = ui::UiSystem::of(engine()).graphics_in_draw_order();
    ASSERT_FALSE(drawn.empty());
    GameObject* video = screen("RewardedVideo");
    bool last_is_video = false;
    // The last graphic may be a child of the ad, such as its button, so the walk goes up through
    // the parents looking for the video's root.
    for (GameObject* o = &drawn.back()->game_object(); o; o = o->parent()) last_is_video |= o == video;
    EXPECT_TRUE(last_is_video);
}

// Checked on the root that holds the banner: being persistent is what keeps it, and its children
// with it, through a scene change.
TEST_F(AdsFacadeTest, TheOverlayOutlivesSceneLoads) {
    ads().initialize();
    ads().show_banner(BannerPosition::bottom, BannerType::smart);
    GameObject* overlay = engine().find_any("AdsOverlay");
    ASSERT_NE(overlay, nullptr);
    EXPECT_TRUE(overlay->persistent());
}

}  // namespace
