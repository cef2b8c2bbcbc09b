// Clip events: called by name on the animator's object, once per pass, with the clip's weight.
#include <gmock/gmock.h>

#include "animation_fixture.hpp"

using namespace platform;
using namespace platform::animation;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

class EventTest : public test::AnimationTest {
protected:
    test::EventSink* sink = nullptr;
    Animator& make(const std::string& json) {
        Animator& a = make_character(json);
        sink = &character->add_component<test::EventSink>();
        return a;
    }
};

// Walk: a looping 1 s clip with a step at 0.25 and a ping at 0.75.
const char* walk_clips = R"("Walk": {"length": 1, "loop": true, "events": [
    {"time": 0.25, "function": "OnStep"}, {"time": 0.75, "function": "Ping"}]})";

TEST_F(EventTest, EventCallsItsMethodOncePerPass) {
    make(fmt::format(R"({{"clips": {{{}}}, "layers": [{{"states": [{{"name": "W", "clip": "Walk"}}]}}]}})", walk_clips));
    frames(3);  // 0.2 s
    EXPECT_TRUE(sink->calls.empty());
    frames(1);
    EXPECT_THAT(sink->calls, ElementsAre("OnStep w=1 clip=Walk"));
    frames(7);  // 1.0 s: the end of the first pass
    EXPECT_THAT(sink->calls, ElementsAre("OnStep w=1 clip=Walk", "Ping"));
    frames(10);
    EXPECT_EQ(sink->calls.size(), 4u);
}

TEST_F(EventTest, FrameThatJumpsOverPassesFiresEachPass) {
    auto& a = make(fmt::format(R"({{"clips": {{{}}}, "layers": [{{"states": [{{"name": "W", "clip": "Walk"}}]}}]}})", walk_clips));
    frames(1);
    a.speed = 10;
    frames(1, 0.3);  // three passes in one frame
    EXPECT_THAT(sink->calls, ElementsAre("OnStep w=1 clip=Walk", "Ping", "OnStep w=1 clip=Walk", "Ping",
                                         "OnStep w=1 clip=Walk", "Ping"));
}

TEST_F(EventTest, ClipWeightIsStateWeightTimesLayerWeight) {
    auto& a = make(R"({
      "parameters": [{"name": "Speed", "type": "float"}],
      "clips": {
        "Slow": {"length": 1, "loop": true, "events": [{"time": 0.5, "function": "OnStep"}]},
        "Fast": {"length": 0.5, "loop": true, "events": [{"time": 0.25, "function": "OnStep"}]},
        "Upper": {"length": 1, "loop": true, "events": [{"time": 0.5, "function": "OnStep"}]}},
      "layers": [
        {"states": [{"name": "Move", "blend_tree": {"parameter": "Speed", "children": [
          {"clip": "Slow", "threshold": 0}, {"clip": "Fast", "threshold": 4}]}}]},
        {"name": "Arms", "weight": 0.5, "states": [{"name": "Carry", "clip": "Upper"}]}]})");
    a.set_float("Speed", 1);  // a quarter of the way from Slow to Fast
    frames(1);
    a.set_layer_weight(1, 0.4f);
    // The blend plays both at one normalised time over a blended length of 0.875 s.
    frames(1, 0.25);
    frames(1, 0.25);
    ASSERT_EQ(sink->received.size(), 3u);
    std::vector<std::pair<std::string, float>> got;
    for (const auto& e : sink->received) got.emplace_back(e.clip_name, e.clip_weight);
    EXPECT_THAT(got, ::testing::UnorderedElementsAre(std::pair<std::string, float>{"Slow", 0.75f},
                                                     std::pair<std::string, float>{"Fast", 0.25f},
                                                     std::pair<std::string, float>{"Upper", 0.4f}));
}

TEST_F(EventTest, StateBlendedOutOrLayerAtZeroFiresNothing) {
    auto& a = make(fmt::format(R"({{
      "parameters": [{{"name": "Stop", "type": "bool"}}],
      "clips": {{{}, "Still": {{"length": 1, "loop": true}}}},
      "layers": [
        {{"states": [{{"name": "W", "clip": "Walk", "transitions": [{{"to": "S", "duration": 0.5, "conditions": [{{"parameter": "Stop"}}]}}]}},
                    {{"name": "S", "clip": "Still"}}]}},
        {{"name": "Off", "weight": 0, "states": [{{"name": "W2", "clip": "Walk"}}]}}]}})",
                          walk_clips));
    frames(2);  // W at 0.1
    a.set_bool("Stop", true);
    frames(2);  // the blend out starts at 0.2; the step at 0.25 comes with a smaller weight
    ASSERT_EQ(sink->received.size(), 1u);
    EXPECT_NEAR(sink->received[0].clip_weight, 0.8f, 1e-5);
    frames(20);  // long after W has blended out
    EXPECT_EQ(sink->calls.size(), 1u);  // W left before its ping at 0.75; the silent layer gave nothing
}

TEST_F(EventTest, ParameterlessAndFloatHandlersAndMissingReceivers) {
    make(R"({"clips": {"C": {"length": 1, "loop": true, "events": [
        {"time": 0.1, "function": "Amount", "float": 2.5}, {"time": 0.2, "function": "Nobody"}, {"time": 0.3, "function": "Ping"}]}},
      "layers": [{"states": [{"name": "S", "clip": "C"}]}]})");
    test::LogWatch log;
    frames(15);  // two passes
    EXPECT_THAT(sink->calls, ElementsAre("Amount 2.5", "Ping", "Amount 2.5", "Ping"));
    auto warnings = log.warnings();
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_THAT(warnings[0], HasSubstr("animation event 'Nobody' of clip 'C' has no receiver"));
}

TEST_F(EventTest, EventParametersReachTheHandler) {
    make(R"({"clips": {"C": {"length": 1, "events": [{"time": 0, "function": "OnStep", "float": 1.5, "int": 7, "string": "left"}]}},
      "layers": [{"states": [{"name": "S", "clip": "C"}]}]})");
    frames(3);
    ASSERT_EQ(sink->received.size(), 1u);  // an event at 0 fires when the clip starts, once
    const AnimationEvent& e = sink->received[0];
    EXPECT_EQ(e.function_name, "OnStep");
    EXPECT_FLOAT_EQ(e.float_parameter, 1.5f);
    EXPECT_EQ(e.int_parameter, 7);
    EXPECT_EQ(e.string_parameter, "left");
    EXPECT_FLOAT_EQ(e.clip_weight, 1);
}

}  // namespace
