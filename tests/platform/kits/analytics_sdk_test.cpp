/*
 * Checks the two jobs of the analytics service: writing progression events to a file as they are
 * sent, and answering a request for tracking permission after a set delay. Events are read back
 * from the file right after the call, so each must have reached it by the time the call returns.
 * Permission answers need frames to run and go to a listener component, which must still be alive
 * to hear them.
 */
#include <nlohmann/json.hpp>

#include <gmock/gmock.h>

#include "ads_test_support.hpp"
#include "platform/kits/analytics_sdk.hpp"

using namespace platform;
using namespace platform::kits;

namespace {

// Records each answer under the same word the settings file uses, so a test can compare what was
// heard with its own parameter. It is a component as well as a listener, which is why requests
// pass it twice.
struct Listener : Component, TrackingAuthorizationListener {
    std::vector<std::string> heard;
    void tracking_not_determined() override { heard.push_back("not_determined"); }
    void tracking_restricted() override { heard.push_back("restricted"); }
    void tracking_denied() override { heard.push_back("denied"); }
    void tracking_authorized() override { heard.push_back("authorized"); }
};

struct AnalyticsSdkTest : ads_test::ServiceTest {
    AnalyticsSdk& sdk() { return engine().system<AnalyticsSdk>(); }
    // Reads the whole file anew on each call. A missing file gives an empty list, and a line that
    // is not valid JSON throws and fails the test.
    std::vector<nlohmann::json> lines() const {
        std::vector<nlohmann::json> out;
        std::ifstream in(data_dir / "analytics.jsonl");
        for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
        return out;
    }
};

// 0.5 s is 30 frames, which session_time must match; the small tolerance is for the rounding of
// summed frame times. The time field is only checked for its shape, as it follows the real clock.
TEST_F(AnalyticsSdkTest, EventsAreAppendedAsJsonLines) {
    sdk().initialize();
    run_for(0.5);
    sdk().send_progression_event(ProgressionStatus::start, "Level Start : 3");
    sdk().send_progression_event(ProgressionStatus::fail, "Failed 3");
    sdk().send_progression_event(ProgressionStatus::complete, "Complete 3");
    auto written = lines();
    ASSERT_EQ(written.size(), 3u);
    EXPECT_EQ(written[0]["status"], "start");
    EXPECT_EQ(written[0]["text"], "Level Start : 3");
    EXPECT_NEAR(written[0]["session_time"].get<double>(), 0.5, 1e-6);
    EXPECT_THAT(written[0]["time"].get<std::string>(), ::testing::MatchesRegex("[0-9]{4}-[0-9]{2}-[0-9]{2}T.*Z"));
    EXPECT_EQ(written[1]["status"], "fail");
    EXPECT_EQ(written[2]["status"], "complete");
}

// Sending early is not an error: the event is kept and the caller only gets a warning.
TEST_F(AnalyticsSdkTest, AnEventBeforeInitialisationIsWrittenWithAWarning) {
    sdk().send_progression_event(ProgressionStatus::start, "early");
    EXPECT_EQ(lines().size(), 1u);
    EXPECT_EQ(log_count("before the analytics service was initialised"), 1u);
}

// A folder cannot be opened for appending, so the write has to fail. The event is still kept in
// memory, marked as not written, and the failure is logged.
TEST_F(AnalyticsSdkTest, AnUnwritableFileIsReportedNotHidden) {
    std::filesystem::create_directories(data_dir / "analytics.jsonl");  // a folder in the file's place
    sdk().initialize();
    sdk().send_progression_event(ProgressionStatus::start, "Level Start : 1");
    ASSERT_EQ(sdk().events().size(), 1u);
    EXPECT_FALSE(sdk().events()[0].written);
    EXPECT_EQ(log_count("could not append"), 1u);
}

// A second call is counted but leaves the service initialised, so callers need not check first.
TEST_F(AnalyticsSdkTest, InitialisingTwiceIsCountedAndHarmless) {
    sdk().initialize();
    sdk().initialize();
    EXPECT_TRUE(sdk().is_initialized());
    EXPECT_EQ(sdk().initialize_calls(), 2);
}

class AnalyticsTrackingAnswer : public AnalyticsSdkTest, public ::testing::WithParamInterface<const char*> {};

// With a delay of 1.0 s nothing may be heard at 0.95 s and exactly one answer by 1.05 s. Two more
// seconds show that it is not repeated.
TEST_P(AnalyticsTrackingAnswer, ComesFromTheSettingsAfterTheirDelay) {
    write("analytics_settings.json",
          std::string(R"({"tracking_answer_seconds": 1.0, "tracking_answer": ")") + GetParam() + "\"}");
    Listener& listener = engine().create_object("Asker").add_component<Listener>();
    sdk().request_tracking_authorization(listener, listener);
    run_for(0.95);
    EXPECT_TRUE(listener.heard.empty());
    run_for(0.1);
    EXPECT_EQ(listener.heard, std::vector<std::string>{GetParam()});
    run_for(2);
    EXPECT_EQ(listener.heard.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Answers, AnalyticsTrackingAnswer,
                         ::testing::Values("not_determined", "restricted", "denied", "authorized"));

// No settings file is written, so the built-in answer and delay apply. Both requests are pending
// when one asker is destroyed, and only the other may be called.
TEST_F(AnalyticsSdkTest, TheDefaultAnswerIsAuthorisedAndAGoneAskerHearsNothing) {
    Listener& stays = engine().create_object("Stays").add_component<Listener>();
    GameObject& goes = engine().create_object("Goes");
    Listener& gone = goes.add_component<Listener>();
    sdk().request_tracking_authorization(stays, stays);
    sdk().request_tracking_authorization(gone, gone);
    engine().destroy(goes);
    run_for(1);
    // Only the surviving listener is inspected, since the reference to the destroyed one can no
    // longer be used.
    EXPECT_EQ(stays.heard, std::vector<std::string>{"authorized"});
}

}  // namespace
