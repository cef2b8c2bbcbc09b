// The orbiting prop mover: per-plane offsets around the start point as a function of scene time,
// the folded half cycle, the object's own axes, the clamped multipliers and their log lines, and
// no motion while StartMove is off.
#include <cmath>

#include <gtest/gtest.h>

#include "game/level_stage.hpp"
#include "game/weapons/Boomerang.hpp"
#include "game/weapons/Math.hpp"
#include "platform/runtime/engine.hpp"
#include "platform/runtime/reflection.hpp"

namespace {

using namespace platform;

constexpr double dt = 1.0 / 50.0;  // whole seconds land on frames exactly
// Differs from zero on all three axes, so code that orbited the world origin would fail on any of
// them.
const Vec3 start_point{3, 2, -5};

// A prop at `start_point` with its mover switched on; plane, velocity and displacement are left at
// their defaults for the tests to set. The mover may be changed between frames, since the position
// is worked out anew from scene time.
struct BoomerangTest : ::testing::Test {
    Engine engine;
    GameObject* prop = nullptr;
    Boomerang* mover = nullptr;

    BoomerangTest() {
        prop = &engine.create_object("Windmill");
        // Placed before the first frame, because the mover takes the centre of its orbit from
        // where the prop stands.
        prop->transform().set_position(start_point);
        mover = &prop->add_component<Boomerang>();
        mover->StartMove = true;
    }
    void frame() { engine.frame(dt); }
    // Converted to float like the path functions' argument, so expected and actual values are
    // computed from the same time.
    float t() const { return float(engine.time().time_since_scene_load()); }
    Vec3 offset() const { return prop->transform().position() - start_point; }
};

// A tolerance of 0 demands exact equality.
void expect_near(Vec3 got, Vec3 want, float tolerance = 1e-4f) {
    EXPECT_NEAR(got.x, want.x, tolerance);
    EXPECT_NEAR(got.y, want.y, tolerance);
    EXPECT_NEAR(got.z, want.z, tolerance);
}

// One row per plane, with its expected resting offset and its expected path.
struct PlaneCase {
    const char* name;
    Plane plane;
    // With zero velocity the sines give 0 and the cosines 1, times an amplitude of 1. XY therefore
    // rests at (1, 0, 1): cosine on x, sine on y, and z held at its displacement.
    Vec3 at_rest;  // zero velocity, default amplitudes
    Vec3 (*path)(float t);  // velocity (1, 1, 1), displacement (2, 3, 4)
};

// In the three named planes the axis outside the plane gets its displacement as a constant.
// Undefined has no such axis and runs a sine on all three. At velocity 1 the angle Tau * t makes
// one turn a second.
const PlaneCase plane_cases[] = {
    {"Undefined", Plane::Undefined, {0, 0, 0},
     [](float t) { return Vec3{2 * std::sin(Math::Tau * t), 3 * std::sin(Math::Tau * t), 4 * std::sin(Math::Tau * t)}; }},
    {"XY", Plane::XY, {1, 0, 1},
     [](float t) { return Vec3{2 * std::cos(Math::Tau * t), 3 * std::sin(Math::Tau * t), 4}; }},
    {"XZ", Plane::XZ, {1, 1, 0},
     [](float t) { return Vec3{2 * std::cos(Math::Tau * t), 3, 4 * std::sin(Math::Tau * t)}; }},
    {"ZY", Plane::ZY, {1, 0, 1},
     [](float t) { return Vec3{2, 3 * std::sin(Math::Tau * t), 4 * std::cos(Math::Tau * t)}; }},
};

TEST_F(BoomerangTest, EachPlaneRestsAtItsConstantOffsetAndFollowsItsPath) {
    for (const PlaneCase& c : plane_cases) {
        SCOPED_TRACE(c.name);
        // A new engine for every case restarts scene time at zero and keeps the props of earlier
        // rows out of the scene.
        Engine e;
        GameObject& o = e.create_object("Prop");
        o.transform().set_position(start_point);
        auto& m = o.add_component<Boomerang>();
        m.StartMove = true;
        m.orbitalPlane = c.plane;
        e.frame(dt);
        expect_near(o.transform().position() - start_point, c.at_rest, 0);

        // Changed after a frame has already run. The path still has to match, which shows that the
        // phase comes from the time since the scene loaded and is not added up from frame to
        // frame.
        m.velocity = {1, 1, 1};
        m.displacement = {2, 3, 4};
        for (int f = 0; f < 40; ++f) {
            e.frame(dt);
            expect_near(o.transform().position() - start_point,
                        c.path(float(e.time().time_since_scene_load())));
        }
    }
}

// Equal amplitudes and velocities on x and y make a circle, so the distance from the start stays
// at 2 on every frame.
TEST_F(BoomerangTest, AnXYCircleIsAtFullXAmplitudeOnEveryWholeSecond) {
    mover->orbitalPlane = Plane::XY;
    mover->velocity = {1, 1, 0};
    mover->displacement = {2, 2, 0};
    float lowest_y = 0;
    for (int f = 1; f <= 100; ++f) {
        frame();
        lowest_y = std::min(lowest_y, offset().y);
        EXPECT_NEAR(length(offset()), 2, 1e-4f);
        // Frames 50 and 100 fall on 1 and 2 seconds, where the cosine is 1 and the sine 0. The
        // wider tolerance allows for float error in the larger angle.
        if (f % 50 == 0) expect_near(offset(), {2, 0, 0}, 1e-3f);
    }
    // Near three quarters of a turn y comes close to -2; without this check a folded sine would
    // pass the radius test as well.
    EXPECT_LT(lowest_y, -1.9f);
}

// Folding takes the absolute value of the sine, so y bounces between 0 and 2. The cosine on x
// keeps its sign and reaches -2 at half a second.
TEST_F(BoomerangTest, HalfCycleFoldsTheSinesButNotTheCosine) {
    mover->orbitalPlane = Plane::XY;
    mover->velocity = {1, 1, 0};
    mover->displacement = {2, 2, 0};
    mover->SetHalfCycle(true);
    float lowest_x = 0;
    for (int f = 0; f < 50; ++f) {
        frame();
        EXPECT_GE(offset().y, 0);
        EXPECT_NEAR(offset().y, std::fabs(2 * std::sin(Math::Tau * t())), 1e-4f);
        lowest_x = std::min(lowest_x, offset().x);
    }
    EXPECT_LT(lowest_x, -1.9f) << "x still swings both ways";

    mover->orbitalPlane = Plane::Undefined;
    // Unequal velocities make the three sines change sign at different times, so each axis must be
    // folded by itself.
    mover->velocity = {1, 0.7f, 1.3f};
    mover->displacement = {1, 2, 3};
    for (int f = 0; f < 100; ++f) {
        frame();
        EXPECT_GE(offset().x, 0);
        EXPECT_GE(offset().y, 0);
        EXPECT_GE(offset().z, 0);
    }
}

TEST_F(BoomerangTest, LocalSpaceRunsTheOrbitAlongTheObjectsOwnAxes) {
    prop->transform().set_euler_angles({0, 90, 0});  // right is world -z, forward world +x
    mover->orbitalPlane = Plane::XZ;
    mover->velocity = {1, 0, 1};
    mover->displacement = {2, 0, 1};
    mover->SetLocalSpace(true);
    for (int f = 0; f < 30; ++f) {
        frame();
        const float dx = 2 * std::cos(Math::Tau * t()), dz = std::sin(Math::Tau * t());
        expect_near(offset(), prop->transform().right() * dx + prop->transform().forward() * dz);
        // The same offset in plain world numbers, which does not rely on right() and forward(). At
        // half a second dx is -2 and dz is 0, giving (0, 0, 2).
        expect_near(offset(), {dz, 0, -dx});
    }
}

TEST_F(BoomerangTest, StartMoveOffStaysStillAndRestartingJumpsToTheCurrentTime) {
    mover->StartMove = false;
    mover->orbitalPlane = Plane::XY;
    mover->velocity = {0.5f, 0.5f, 0};
    for (int f = 0; f < 20; ++f) frame();
    EXPECT_EQ(prop->transform().position(), start_point);

    mover->StartMove = true;
    frame();
    const Vec3 moving = offset();
    mover->StartMove = false;
    for (int f = 0; f < 20; ++f) frame();
    EXPECT_EQ(offset(), moving) << "frozen where it was last put";

    // Moved by other means while moving: the next frame places it around the start again.
    mover->StartMove = true;
    // The mover writes start plus offset and does not add to the current position, so this
    // displacement leaves no trace after the next frame.
    prop->transform().set_position({100, 100, 100});
    frame();
    expect_near(offset(), {std::cos(Math::Tau * 0.5f * t()), std::sin(Math::Tau * 0.5f * t()), 1});
    expect_near(mover->initial_position(), start_point, 0);
}

// A value equal to a bound is returned without a log line; a line appears just when the value was
// changed, and it differs for the upper and the lower bound.
TEST(MathClampTest, LogsWhichBoundItClampedTo) {
    struct Case {
        float value, min, max, want;
        const char* line;  // nullptr: no line
    };
    const Case cases[] = {
        {12, 0, 10, 10, "  00   "}, {-1, 0, 10, 0, "  01   "}, {10, 0, 10, 10, nullptr},
        {0, 0, 10, 0, nullptr},     {4.5f, 0, 10, 4.5f, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // Opened inside the loop, so that a line from one case is not counted in the next.
        level_test::LogWindow log;
        EXPECT_EQ(Math::Clamp(c.value, c.min, c.max), c.want);
        auto lines = log::since(log.start);
        if (c.line) {
            // Fatal, because the next check reads lines[0].
            ASSERT_EQ(lines.size(), 1u);
            EXPECT_EQ(lines[0].text, c.line);
        } else {
            EXPECT_TRUE(lines.empty());
        }
    }
    EXPECT_EQ(Math::Tau, 6.2831855f);
}

TEST_F(BoomerangTest, MultiplierPropertiesClampWhileSceneValuesAreStoredAsTheyAre) {
    level_test::LogWindow log;
    mover->SetFrequencyMultiplier(12);
    EXPECT_EQ(mover->FrequencyMultiplier(), 10);
    mover->SetFrequencyMultiplier(-1);
    EXPECT_EQ(mover->FrequencyMultiplier(), 0);
    mover->SetAmplitudeMultiplier(1500);
    EXPECT_EQ(mover->AmplitudeMultiplier(), 1000);
    // 12 and 1500 both ran into an upper bound, -1 into the lower one: two lines of one kind and
    // one of the other.
    EXPECT_EQ(log.count("  00   "), 2u);
    EXPECT_EQ(log.count("  01   "), 1u);

    const Vec3 velocity{1, 2, 3};
    mover->SetVelocity(velocity);
    mover->SetDisplacement({4, 5, 6});
    EXPECT_EQ(mover->Velocity(), velocity) << "setting Displacement leaves velocity alone";
    EXPECT_EQ(mover->Displacement(), (Vec3{4, 5, 6}));

    // Scene data writes the stored field directly; copying the prop keeps the value.
    const TypeInfo* type = TypeRegistry::instance().find("Boomerang");
    ASSERT_NE(type, nullptr);
    // Writes through the reflected field, past the setter. 15 must survive although
    // SetFrequencyMultiplier would cut it to 10.
    for (const FieldInfo* field : type->all_fields())
        if (field->name == "frequencyMultiplier") field->set(mover, Value(15.0));
    EXPECT_EQ(mover->frequencyMultiplier, 15);
    level_test::LogWindow copy_log;
    GameObject& copy = engine.instantiate(*prop, start_point, Quat::identity(), nullptr);
    EXPECT_EQ(copy.get_component<Boomerang>()->frequencyMultiplier, 15);
    // Had the copy gone through the setter, clamping 15 would have left an upper-bound line.
    EXPECT_EQ(copy_log.count("  00   "), 0u);
}

// Plane values are written as text in scene data. A name outside the four must throw rather than
// fall back to some default plane.
TEST_F(BoomerangTest, ScenesNameThePlanes) {
    const TypeInfo* type = TypeRegistry::instance().find("Boomerang");
    ASSERT_NE(type, nullptr);
    for (const FieldInfo* field : type->all_fields()) {
        if (field->name != "orbitalPlane") continue;
        // The first pair is spelled out so that the element type of the list can be deduced; the
        // others can then be plain braces.
        for (auto [name, plane] : {std::pair{"Undefined", Plane::Undefined}, {"XY", Plane::XY}, {"XZ", Plane::XZ},
                                   {"ZY", Plane::ZY}}) {
            field->set(mover, Value(std::string(name)));
            EXPECT_EQ(mover->orbitalPlane, plane) << name;
        }
        EXPECT_THROW(field->set(mover, Value(std::string("YX"))), FieldError);
        return;
    }
    // Reached when the loop ends without meeting the field; otherwise the return above leaves the
    // test.
    FAIL() << "no orbitalPlane field";
}

}  // namespace
