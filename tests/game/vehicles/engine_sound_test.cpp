// The hull's engine sound: looping from the start, pitch and volume following the reference
// wheels' rim speed one fixed step per frame, held at the top above the maximum speed, and the
// configuration faults that take the component off.
#include <string>

#include <gtest/gtest.h>

#include "game/vehicles/SE_Control_CS.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/runtime/engine.hpp"
#include "platform/services/log.hpp"

namespace {

using namespace platform;

// Spins two reference wheels at chosen rim speeds and checks the rate, pitch and volume that the
// sound component derives from them. The wheels are plain bodies that keep whatever spin they are
// given, so the component is tested without a drive. It moves by a fixed step per frame, so the
// tests count frames, not seconds.
constexpr double frame_time = 1.0 / 60;

// Looks only at entries logged after the given sequence number, and both level and text must match
// exactly, so messages from earlier tests cannot satisfy it.
bool logged(std::uint64_t since, log::Level level, const std::string& text) {
    for (const auto& e : log::since(since))
        if (e.level == level && e.text == text) return true;
    return false;
}

struct EngineSoundTest : ::testing::Test {
    Engine engine;
    GameObject& hull = engine.create_object("Tank_A");
    audio::AudioSource& source = hull.add_component<audio::AudioSource>();
    // wheel() uses the engine and the hull, so both wheels must stay declared after them.
    physics::Rigidbody& left = wheel("WheelL", 1);
    physics::Rigidbody& right = wheel("WheelR", -1);

    // A reference wheel held in place, so the test sets its spin and nothing else changes it.
    physics::Rigidbody& wheel(const char* name, float y) {
        GameObject& w = engine.create_object(name, &hull);
        w.transform().set_local_position({0, y, 0});
        // rims_at divides by this same radius; change one and the other has to follow.
        w.add_component<physics::SphereCollider>().set_radius(0.5f);
        auto& body = w.add_component<physics::Rigidbody>();
        body.set_use_gravity(false);
        body.set_angular_drag(0);
        // The fastest test needs 14 / 0.5 = 28 radians per second, so the cap is set well above
        // that to keep the spin from being cut.
        body.set_max_angular_velocity(100);
        return body;
    }
    SE_Control_CS& sound() {
        auto& s = hull.add_component<SE_Control_CS>();
        s.leftReferenceWheel = &left;
        s.rightReferenceWheel = &right;
        return s;
    }
    // Spins both wheels so that their rims move at `speed` units per second.
    void rims_at(float speed) {
        left.set_angular_velocity({0, speed / 0.5f, 0});
        right.set_angular_velocity({0, -speed / 0.5f, 0});
    }
};

TEST_F(EngineSoundTest, AtRestTheLoopPlaysAtItsLowestPitchAndVolume) {
    sound();
    engine.frame(frame_time);
    EXPECT_TRUE(source.loop());
    EXPECT_FLOAT_EQ(source.pitch(), 1.0f);
    EXPECT_FLOAT_EQ(source.volume(), 0.1f);
}

TEST_F(EngineSoundTest, HalfTheMaximumSpeedGivesHalfwayPitchAndVolumeOneStepAFrame) {
    SE_Control_CS& s = sound();
    engine.frame(frame_time);
    rims_at(3.5f);
    engine.frame(frame_time);
    EXPECT_NEAR(s.current_rate(), 0.02f, 1e-5f) << "one step of 0.02 per frame";
    // The rate is at 0.02 and needs 24 more steps to reach 0.5. The spare frames show that it
    // stops there.
    engine.run_frames(30, frame_time);
    EXPECT_NEAR(s.current_rate(), 0.5f, 1e-4f);
    EXPECT_NEAR(source.pitch(), 1.5f, 1e-4f);
    EXPECT_NEAR(source.volume(), 0.2f, 1e-4f);
}

TEST_F(EngineSoundTest, AboveTheMaximumSpeedPitchAndVolumeStayAtTheirTop) {
    SE_Control_CS& s = sound();
    engine.frame(frame_time);
    rims_at(14);
    engine.run_frames(120, frame_time);
    // The rate itself is not limited to 1: 14 is twice the maximum speed of 7, which takes 100
    // steps of 0.02. Only pitch and volume are held at their top.
    EXPECT_NEAR(s.current_rate(), 2.0f, 1e-3f);
    EXPECT_FLOAT_EQ(source.pitch(), 2.0f);
    EXPECT_FLOAT_EQ(source.volume(), 0.3f);
}

TEST(EngineSoundFaults, NoAudioSourceIsReportedAndTheComponentRemovesItself) {
    Engine engine;
    GameObject& hull = engine.create_object("Tank_B");
    hull.add_component<SE_Control_CS>();
    auto since = log::last_sequence();
    engine.run_frames(2, frame_time);
    EXPECT_TRUE(logged(since, log::Level::error, "AudioSource is not attached toTank_B"));
    EXPECT_EQ(hull.get_component<SE_Control_CS>(), nullptr);
}

TEST_F(EngineSoundTest, MissingReferenceWheelsAreReportedAndTheLoopStaysSilent) {
    auto& s = hull.add_component<SE_Control_CS>();
    // Only the left wheel is assigned, so one missing wheel is enough to take the component off.
    s.leftReferenceWheel = &left;
    auto since = log::last_sequence();
    rims_at(3.5f);
    engine.run_frames(2, frame_time);
    EXPECT_TRUE(logged(since, log::Level::error, "Reference Wheels are not assigned in Tank_A"));
    EXPECT_EQ(hull.get_component<SE_Control_CS>(), nullptr);
    EXPECT_TRUE(source.loop());
    EXPECT_EQ(source.volume(), 0.0f);
}

}  // namespace
