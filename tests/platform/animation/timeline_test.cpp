// Timelines: keyed tracks, switches at times, and the end object, on scaled time.
#include <gmock/gmock.h>

#include "animation_fixture.hpp"
#include "platform/animation/timeline.hpp"
#include "platform/runtime/reflection.hpp"

using namespace platform;
using namespace platform::animation;
using ::testing::HasSubstr;

namespace {

// Holds a small scene with one timeline. The engine owns the objects, and the pointers stay null
// until a test calls make.
class TimelineTest : public ::testing::Test {
protected:
    Engine engine;
    GameObject* scene = nullptr;
    GameObject* cut = nullptr;
    GameObject* camera = nullptr;
    GameObject* boss = nullptr;
    GameObject* marker = nullptr;

    // Scene / Camera, Scene / Cut (the timeline) / Boss (off) and Cut / EndMarker (off).
    Timeline& make(float length) {
        scene = &engine.create_object("Scene");
        camera = &engine.create_object("Camera", scene);
        cut = &engine.create_object("Cut", scene);
        // Off before the timeline is added, so a test can finish filling it in. Playback starts
        // when the test activates Cut.
        cut->set_active(false);
        boss = &engine.create_object("Boss", cut);
        boss->set_active(false);
        marker = &engine.create_object("EndMarker", cut);
        marker->set_active(false);
        auto& t = cut->add_component<Timeline>();
        t.length = length;
        // The path is looked up from the timeline's own object, so a child needs only its name.
        t.end_path = "EndMarker";
        return t;
    }
};

TEST_F(TimelineTest, EndObjectComesAfterTheLengthAndNotBefore) {
    auto& t = make(2);
    cut->set_active(true);
    engine.run_frames(19, 0.1);  // 1.9 s
    EXPECT_FALSE(marker->active_self());
    EXPECT_TRUE(t.is_playing());
    // Unlike an animator's first frame, the first timeline frame already counts its 0.1 s, so
    // frame 20 reaches the length of 2 s exactly.
    engine.run_frames(1, 0.1);
    EXPECT_TRUE(marker->active_self());
    EXPECT_TRUE(t.finished());
    EXPECT_FLOAT_EQ(t.time(), 2);
    // Switched off by hand so that a second firing of the end would be visible.
    marker->set_active(false);
    engine.run_frames(10, 0.1);
    EXPECT_FALSE(marker->active_self()) << "the end comes once per play";
}

TEST_F(TimelineTest, StandsStillAtTimeScaleZero) {
    auto& t = make(1);
    cut->set_active(true);
    engine.run_frames(5, 0.1);
    engine.time().set_time_scale(0);
    // A hundred frames would be 10 s, far past the 1 s length, if the timeline ran on unscaled
    // time. The remaining 0.5 s then takes five frames at scale 1.
    engine.run_frames(100, 0.1);
    EXPECT_NEAR(t.time(), 0.5f, 1e-5);
    EXPECT_FALSE(marker->active_self());
    engine.time().set_time_scale(1);
    engine.run_frames(5, 0.1);
    EXPECT_TRUE(marker->active_self());
}

TEST_F(TimelineTest, TracksMoveTargetsAndSwitchesHappenAtTheirTimes) {
    auto& t = make(4);
    TimelineTrack track;
    track.target = Ref<GameObject>(camera);
    track.world = true;
    track.position = {{0, {0, 0, 0}}, {2, {4, 0, 0}}};
    track.rotation = {{0, Quat::euler({0, 0, 0})}, {2, Quat::euler({0, 90, 0})}};
    t.tracks.push_back(track);
    // The empty reference makes the path decide the target. Boss goes on at 1 s and off at 3 s,
    // both before the length of 4 s.
    t.activations = {{Ref<GameObject>(), "Boss", 1, true}, {Ref<GameObject>(), "Boss", 3, false}};
    // Lifting the camera's parent by 10 separates world keys from local ones: keys applied locally
    // would put the camera at y = 10, not 0.
    scene->transform().set_position({0, 10, 0});
    cut->set_active(true);

    engine.run_frames(5, 0.1);  // 0.5 s
    // At 0.5 s of the 2 s between keys, x is 4 × 0.25 = 1. At 1 s the rotation is halfway, 45 of
    // 90 degrees.
    EXPECT_NEAR(camera->transform().position().x, 1, 1e-4);
    EXPECT_NEAR(camera->transform().position().y, 0, 1e-4);  // world keys, whatever the parent
    EXPECT_FALSE(boss->active_self());
    engine.run_frames(5, 0.1);  // 1.0 s
    EXPECT_TRUE(boss->active_self());
    EXPECT_NEAR(camera->transform().euler_angles().y, 45, 1e-3);
    engine.run_frames(20, 0.1);  // 3.0 s: the last key holds
    EXPECT_FALSE(boss->active_self());
    EXPECT_NEAR(camera->transform().position().x, 4, 1e-4);
}

TEST_F(TimelineTest, EnablingAgainPlaysFromTheStart) {
    auto& t = make(1);
    cut->set_active(true);
    engine.run_frames(8, 0.1);
    cut->set_active(false);
    engine.run_frames(5, 0.1);
    cut->set_active(true);
    EXPECT_FLOAT_EQ(t.time(), 0);
    // Nine frames reach 0.9 s from a fresh start. Had the 0.8 s of the first play been kept, the
    // end would have come by now.
    engine.run_frames(9, 0.1);
    EXPECT_FALSE(marker->active_self());
    engine.run_frames(2, 0.1);
    EXPECT_TRUE(marker->active_self());
}

TEST_F(TimelineTest, SceneFieldsFillTheTimelineAndBadPathsWarn) {
    auto& t = make(1);
    const TypeInfo* type = TypeRegistry::instance().find("Timeline");
    ASSERT_NE(type, nullptr);
    // The fields are set by name with generic values, through the type registry and not the C++
    // members. This track's path matches no object.
    type->find_field("tracks")->set(&t, Value::Array{Value::Record{
        {"path", "Missing"}, {"position", Value::Array{Value::Record{{"time", 0.0}, {"value", Value::Array{1.0, 2.0, 3.0}}}}}}});
    type->find_field("end_object")->set(&t, Link{boss});
    // Clearing the path that make set leaves the link to Boss as the only end object.
    type->find_field("end_path")->set(&t, std::string());
    test::LogWatch log;
    cut->set_active(true);
    engine.run_frames(12, 0.1);
    EXPECT_TRUE(boss->active_self());
    // One warning for twelve frames: the missing target is not reported again on each update, and
    // it does not keep the timeline from reaching its end.
    ASSERT_EQ(log.warnings().size(), 1u);
    EXPECT_THAT(log.warnings()[0], HasSubstr("Timeline on 'Scene/Cut': no track object at 'Missing'"));
}

}  // namespace
