/*
 * Runs the two analytics components inside a real engine and reads the outcome back from the SDK
 * system, the log and the analytics.jsonl file in the test's own data folder. Adding a component
 * does not start the service; a frame has to run first, so the tests build the scene, step the
 * engine and then look. The platform and the prepared tracking answer are set before that first
 * frame, because they decide whether the start is immediate or waits.
 */
#include <gmock/gmock.h>

#include "ads_game_support.hpp"
#include "game/ads/AnalyticsInitialize.hpp"
#include "game/ads/AnalyticsManager.hpp"
#include "platform/kits/analytics_sdk.hpp"

using namespace platform;
using platform::kits::AnalyticsSdk;

namespace {

struct AnalyticsTest : ads_game_test::EngineTest {
    AnalyticsSdk& sdk() { return engine.system<AnalyticsSdk>(); }
};

// Every platform that is not iPhone starts the service at once, without asking about tracking.
class AnalyticsNotOnIphone : public AnalyticsTest, public ::testing::WithParamInterface<RuntimePlatform> {};

// The check before the frame proves that add_component alone starts nothing. The log count covers
// entries since the fixture was built, so an earlier iPhone test in the same process cannot add to
// it.
TEST_P(AnalyticsNotOnIphone, TheServiceStartsInTheStartStep) {
    engine.services().set_runtime_platform(GetParam());
    engine.create_object("Analytics").add_component<AnalyticsInitialize>();
    EXPECT_FALSE(sdk().is_initialized());
    engine.frame(1.0 / 60);
    EXPECT_TRUE(sdk().is_initialized());
    EXPECT_EQ(log_count("asking for tracking authorisation"), 0u);
}

// The lambda turns the platform into the last part of the test name, so a failure names the
// platform instead of an index.
INSTANTIATE_TEST_SUITE_P(Platforms, AnalyticsNotOnIphone,
                         ::testing::Values(RuntimePlatform::android, RuntimePlatform::desktop),
                         [](const auto& info) { return std::string(runtime_platform_name(info.param)); });

class AnalyticsOnIphone : public AnalyticsTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(AnalyticsOnIphone, TheServiceStartsOnlyAfterTheAnswerWhateverItIs) {
    engine.services().set_runtime_platform(RuntimePlatform::iphone);
    sdk().settings().tracking_answer = GetParam();
    sdk().settings().tracking_answer_seconds = 1.0;
    engine.create_object("Analytics").add_component<AnalyticsInitialize>();
    // The two runs straddle the one-second answer: 0.95 s is 57 frames and 0.1 s is 6 more, which
    // ends at 1.05 s.
    run_for(0.95);
    EXPECT_EQ(log_count("asking for tracking authorisation"), 1u);
    EXPECT_FALSE(sdk().is_initialized());
    run_for(0.1);
    EXPECT_TRUE(sdk().is_initialized());
    // One call in total: the frames spent waiting, and those after the answer, do not start the
    // service again.
    EXPECT_EQ(sdk().initialize_calls(), 1);
}

INSTANTIATE_TEST_SUITE_P(Answers, AnalyticsOnIphone,
                         ::testing::Values("not_determined", "restricted", "denied", "authorized"));

TEST_F(AnalyticsTest, ManagerStartsTheServiceAndSendsLevelReports) {
    GameObject& holder = engine.create_object("Analytics");
    auto& manager = holder.add_component<AnalyticsManager>();
    engine.frame(1.0 / 60);
    EXPECT_EQ(AnalyticsManager::_instance.get(), &manager);
    EXPECT_TRUE(sdk().is_initialized());

    manager.StartLevel(3);
    manager.FailedLevel(3);
    manager.CompletedLevel(10);
    std::ifstream in(data_dir / "analytics.jsonl");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    // Stops the test here on a wrong count, since the checks below index the lines. Exactly three
    // also means that starting the service writes no line of its own.
    ASSERT_EQ(lines.size(), 3u);
    using ::testing::AllOf;
    using ::testing::HasSubstr;
    EXPECT_THAT(lines[0], AllOf(HasSubstr(R"("status":"start")"), HasSubstr(R"("text":"Level Start : 3")")));
    EXPECT_THAT(lines[1], AllOf(HasSubstr(R"("status":"fail")"), HasSubstr(R"("text":"Level Failed : 3")")));
    EXPECT_THAT(lines[2], AllOf(HasSubstr(R"("status":"complete")"), HasSubstr(R"("text":"Level Complete : 10")")));
}

TEST_F(AnalyticsTest, BothComponentsInOneSceneAskTheServiceTwice) {
    GameObject& holder = engine.create_object("Analytics");
    holder.add_component<AnalyticsInitialize>();
    holder.add_component<AnalyticsManager>();
    engine.frame(1.0 / 60);
    // The SDK counts calls, not successful starts, and neither component checks whether the other
    // has already made one.
    EXPECT_EQ(sdk().initialize_calls(), 2);
}

}  // namespace
