/*
 * Follows the mediation service along its timeline: start-up, loading, showing and the events it
 * sends to subscribers. The fixture fixes the delays in a settings file, and the tests step frames
 * to just before and just after each moment to pin down the order. Requests made before start-up
 * are remembered and begin once the service is ready. Several tests also check that a handler runs
 * in a later frame and not inside the call that caused it.
 */
#include <gmock/gmock.h>

#include "ads_test_support.hpp"
#include "platform/kits/ad_mediation.hpp"
#include "platform/kits/ads_overlay.hpp"
#include "platform/kits/ads_settings.hpp"
#include "platform/ui/rect_transform.hpp"

using namespace platform;
using namespace platform::kits;

namespace {

class Owner : public Component {};

struct AdMediationTest : ads_test::ServiceTest {
    // The file must exist before engine() is first called. It sets the times used below: ready at
    // 1.0 s, an ad requested earlier loaded at 1.5 s, and an app-open ad up for 1.0 s.
    AdMediationTest() {
        write("ads.json", R"({"sdk_start_delay": 1.0, "load_seconds": 0.5, "app_open_seconds": 1.0})");
    }
    AdMediation& sdk() { return engine().system<AdMediation>(); }
    AdsSettings& settings() { return engine().system<AdsSettingsSource>().values(); }
};

// 0.95 s is 57 frames, just short of the delay, and six more reach 1.05 s. Someone who subscribes
// after that is still told, a frame or so later, and the last second of frames shows that neither
// handler runs twice.
TEST_F(AdMediationTest, ReportsItselfInitialisedAfterTheStartUpDelayEvenToLateSubscribers) {
    int early = 0, late = 0;
    sdk().on_sdk_initialized(nullptr, [&] { ++early; });
    run_for(0.95);
    EXPECT_FALSE(sdk().is_initialized());
    EXPECT_EQ(early, 0);
    run_for(0.1);
    EXPECT_TRUE(sdk().is_initialized());
    EXPECT_EQ(early, 1);
    sdk().on_sdk_initialized(nullptr, [&] { ++late; });
    EXPECT_EQ(late, 0) << "never from inside the subscription";
    run_for(0.05);
    EXPECT_EQ(late, 1);
    run_for(1);
    EXPECT_EQ(early, 1);
    EXPECT_EQ(late, 1);
}

// Covers both ways to subscribe: the start-up notice and an event list. The list must also shrink
// to zero, so handlers of dead owners do not pile up.
TEST_F(AdMediationTest, HandlersOfDestroyedComponentsAreDropped) {
    GameObject& holder = engine().create_object("Holder");
    Owner& owner = holder.add_component<Owner>();
    bool called = false;
    sdk().on_sdk_initialized(&owner, [&] { called = true; });
    sdk().app_open_hidden.add(&owner, [&](const std::string&) { called = true; });
    engine().destroy(holder);
    run_for(2);
    EXPECT_FALSE(called);
    EXPECT_EQ(sdk().app_open_hidden.size(), 0u);
}

TEST_F(AdMediationTest, AppOpenAdLoadsShowsOnceAndReportsWhenHidden) {
    sdk().load_app_open("unit");  // before start-up: waits for it
    EXPECT_EQ(sdk().app_open_state("unit"), AdMediation::LoadState::none);
    run_for(1.05);
    EXPECT_EQ(sdk().app_open_state("unit"), AdMediation::LoadState::loading);
    run_for(0.5);
    EXPECT_TRUE(sdk().is_app_open_ready("unit"));
    std::vector<std::string> hidden;
    sdk().app_open_hidden.add(nullptr, [&](const std::string& unit) { hidden.push_back(unit); });
    sdk().show_app_open("unit");
    EXPECT_FALSE(sdk().is_app_open_ready("unit")) << "an ad is shown once";
    EXPECT_TRUE(sdk().is_app_open_showing());
    run_for(1.05);
    EXPECT_EQ(hidden, std::vector<std::string>{"unit"});
    EXPECT_FALSE(sdk().is_app_open_showing());
}

// A failed load is a state of its own, distinct from none and loading, and showing in that state
// does nothing.
TEST_F(AdMediationTest, AppOpenWithoutFillNeverBecomesReady) {
    settings().app_open_fill = false;
    sdk().load_app_open("unit");
    run_for(3);
    EXPECT_EQ(sdk().app_open_state("unit"), AdMediation::LoadState::failed);
    sdk().show_app_open("unit");
    EXPECT_FALSE(sdk().is_app_open_showing());
}

// The show request comes before anything has loaded and is kept: at 1.45 s nothing has happened,
// by 1.55 s the view has loaded and appeared. "paid" follows each appearance, while "loaded" comes
// once.
TEST_F(AdMediationTest, MRecLoadsOnceStartedAndShowsAtItsPositionWhileVisible) {
    std::vector<std::string> events;
    sdk().mrec_loaded.add(nullptr, [&](const std::string&) { events.push_back("loaded"); });
    sdk().mrec_revenue_paid.add(nullptr, [&](const std::string&) { events.push_back("paid"); });
    sdk().mrec_clicked.add(nullptr, [&](const std::string&) { events.push_back("clicked"); });
    sdk().create_mrec("rect", AdViewPosition::bottom_right);
    sdk().show_mrec("rect");
    run_for(1.45);
    EXPECT_TRUE(events.empty()) << "loading starts with the service and takes its time";
    run_for(0.1);
    EXPECT_EQ(events, (std::vector<std::string>{"loaded", "paid"})) << "shown as soon as it has loaded";
    GameObject* view = engine().find_any("AdsOverlay/MRec");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(sdk().mrec("rect")->position, AdViewPosition::bottom_right);
    auto* rect = view->get_component<ui::RectTransform>();
    ASSERT_NE(rect, nullptr);
    // For the bottom right corner the anchor is (1, 0), and a pivot at x = 1 puts the view's right
    // edge on the screen's right edge.
    EXPECT_EQ(rect->anchor_min.x, 1.0f);
    EXPECT_EQ(rect->anchor_min.y, 0.0f);
    EXPECT_EQ(rect->pivot.x, 1.0f);
    view->get_component<AdScreen>()->click();
    sdk().hide_mrec("rect");
    run_for(0.1);
    EXPECT_EQ(engine().find_any("AdsOverlay/MRec"), nullptr);
    // The view is already loaded, so showing it again needs no wait for loading; only the event is
    // put off to a later frame.
    sdk().show_mrec("rect");
    EXPECT_EQ(events, (std::vector<std::string>{"loaded", "paid", "clicked"})) << "not from inside the call";
    run_for(0.05);
    EXPECT_EQ(events, (std::vector<std::string>{"loaded", "paid", "clicked", "paid"}));
}

// The setting's text becomes an error code and is turned back into its name here, so both
// directions of the mapping must agree. Although a show was requested, no view appears.
TEST_F(AdMediationTest, MRecLoadFailureNamesTheErrorCode) {
    settings().mrec_fill = false;
    settings().mrec_error = "NetworkTimeout";
    std::string code;
    sdk().mrec_load_failed.add(nullptr, [&](const std::string&, AdErrorCode c) { code = error_code_name(c); });
    sdk().create_mrec("rect", AdViewPosition::centered);
    sdk().show_mrec("rect");
    run_for(2);
    EXPECT_EQ(code, "NetworkTimeout");
    EXPECT_EQ(engine().find_any("AdsOverlay/MRec"), nullptr);
}

// An unknown unit is not created on demand. Show and hide write one line each, and both contain
// the text counted here.
TEST_F(AdMediationTest, ShowAndHideOfAnUncreatedMRecAreOnlyLogged) {
    sdk().show_mrec("nothing");
    sdk().hide_mrec("nothing");
    EXPECT_EQ(sdk().mrec("nothing"), nullptr);
    EXPECT_EQ(log_count("MRec of 'nothing', which has not been created"), 2u);
}

}  // namespace
