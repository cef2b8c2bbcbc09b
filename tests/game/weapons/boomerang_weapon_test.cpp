// The thrown axe: out to the point ahead of the character, hovering there until 1.5 s whatever the
// character does, back and caught within 4.2 units, in the hand for 0.2 s and then on the back;
// with LastAction it never comes home.
#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "game/level_stage.hpp"
#include "game/weapons/BoomerangWeapon.hpp"

namespace {

using namespace platform;

// A stage whose characters all carry the weapon on their thrown axe, with shortcuts to the
// character in play. `c`, `axe` and `spin` are set after the stage has started playing, because
// stage.player() decides whose parts they point to.
struct BoomerangWeaponTest : ::testing::Test {
    Engine engine;
    level_test::Stage stage{engine};
    level_test::Character* c = nullptr;
    BoomerangWeapon* axe = nullptr;
    GameObject* spin = nullptr;

    BoomerangWeaponTest() {
        // Characters are numbered from 1, and each gets the component before play begins,
        // whichever one is then chosen.
        for (int n = 1; n <= level_test::Stage::characters; ++n)
            stage.players[n].axe_real->add_component<BoomerangWeapon>();
        stage.play(1, 2);
        frame();
        c = &stage.player();
        axe = c->axe_real->get_component<BoomerangWeapon>();
        // The visual is the first child of the thrown axe; at(0) throws if there is none.
        spin = c->axe_real->children().at(0).get();
    }

    void frame() { engine.frame(level_test::frame_time); }
    Vec3 character() const { return c->object->transform().position(); }
    Vec3 weapon() const { return c->axe_real->transform().position(); }
    double now() const { return engine.time().time(); }
    // The character's throw step activates the thrown axe.
    void throw_axe() {
        c->controller->ResetAttack();
        c->inputs->ThrowInput();
        frame();
        // A fatal failure in this helper returns from the helper alone; the calling test goes on.
        ASSERT_TRUE(c->axe_real->active_self());
    }
};

TEST_F(BoomerangWeaponTest, FliesToTheOutboundPointAndHoversThereUntilOnePointFiveSeconds) {
    const Vec3 start = character();
    // 3 up and 10 ahead is the square root of 109, about 10.4 units away, so the hovering axe is
    // well beyond the catching distance of 4.2.
    const Vec3 point = start + Vec3{0, 3, 0} + c->object->transform().forward() * 10.0f;
    ASSERT_NEAR(distance(start, point), std::sqrt(109.0f), 1e-4f);
    // Taken before the throw, so the measured times include the frame that throw_axe() runs.
    const double thrown = now();
    throw_axe();
    ASSERT_TRUE(axe->outbound());

    // Records that the axe really was within 4.2 units while outbound. Without that, the check
    // that it is not caught on the way out would prove nothing.
    bool within_reach_outbound = false;
    double arrived = -1;
    // The 3-second limit ends the loop even if the axe does not turn back.
    while (axe->outbound() && now() - thrown < 3) {
        within_reach_outbound |= distance(character(), weapon()) < 4.2f;
        EXPECT_FALSE(c->axe_hand->active_self()) << "caught while outbound at " << now() - thrown;
        EXPECT_TRUE(spin->active_self());
        // Keeps the first arrival; from then on the axe must stay on the point in each frame.
        if (arrived < 0 && distance(weapon(), point) < 1e-4f) arrived = now() - thrown;
        if (arrived >= 0) EXPECT_LT(distance(weapon(), point), 1e-4f) << "left the point at " << now() - thrown;
        frame();
    }
    EXPECT_TRUE(within_reach_outbound) << "the flight starts next to the character";
    // About 9.3 units from the hand at 40 units per second.
    EXPECT_NEAR(arrived, 0.25, 0.03);
    // Time moves in whole frames, so the change can be seen a frame or so late.
    EXPECT_NEAR(now() - thrown, 1.5, 1.5 * level_test::frame_time);
    EXPECT_TRUE(c->axe_real->active_self());

    // The visual spins about its own up axis at 500 degrees per second: 50 degrees in 6 frames.
    const Quat before = spin->transform().local_rotation();
    for (int f = 0; f < 6; ++f) frame();
    const Quat turned = before.inverse() * spin->transform().local_rotation();
    // A quaternion and its negative stand for the same rotation, hence the absolute value; 1 means
    // the two turns are equal.
    EXPECT_NEAR(std::abs(dot(turned, Quat::angle_axis(50, {0, 1, 0}))), 1.0f, 1e-5f);
}

// The outbound point is fixed when the axe is thrown. The character is walked in two directions
// during the hover, so an axe tied to it would be dragged along or swung round.
TEST_F(BoomerangWeaponTest, WalkingAndTurningDuringTheHoverLeaveItAtTheOutboundPointAndTheNextThrowStartsFromTheCharacter) {
    const double thrown = now();
    throw_axe();
    while (now() - thrown < 0.5) frame();
    const Vec3 hover = weapon();
    ASSERT_NEAR(distance(hover, character() + Vec3{0, 3, 0} + c->object->transform().forward() * 10.0f), 0, 1e-4f);
    const Vec3 forward_before = c->object->transform().forward();
    const Vec3 standing = character();

    c->inputs->MoveInput({1, 0});
    while (now() - thrown < 0.9) frame();
    c->inputs->MoveInput({0, -1});
    float dragged = 0;
    while (axe->outbound()) {
        // Keeps the largest distance seen, so a brief drag counts even if the axe springs back.
        dragged = std::max(dragged, distance(weapon(), hover));
        frame();
    }
    c->inputs->MoveInput({0, 0});
    EXPECT_LT(dragged, 1e-4f) << "the character's moves dragged the hovering axe";
    EXPECT_GT(distance(character(), standing), 1.0f) << "the character walked";
    // Below 0.5 means that the character has turned by more than 60 degrees.
    EXPECT_LT(dot(c->object->transform().forward(), forward_before), 0.5f) << "and turned";

    for (int f = 0; f < 120 && c->axe_real->active_self(); ++f) frame();
    ASSERT_FALSE(c->axe_real->active_self()) << "never came home";
    // It must be put away at the hand, because the next throw starts from where the axe was left
    // and the character has walked on since.
    EXPECT_LT(distance(weapon(), c->throw_point->transform().position()), 1e-4f) << "put away at the hand";
    throw_axe();
    EXPECT_LT(distance(character(), weapon()), 4.2f) << "the next throw sets out from the character";
}

TEST_F(BoomerangWeaponTest, IsCaughtOnTheWayBackShowsInTheHandThenGoesOnTheBack) {
    throw_axe();
    while (axe->outbound()) frame();
    // A second throw while the axe is still out replays the throw but starts no new flight.
    c->axe_back->set_active(true);
    // Takes the first throw's trigger away, so the one found after the second throw can come from
    // that throw alone.
    level_test::take_trigger(*c->animator, "throw");
    throw_axe();
    EXPECT_TRUE(level_test::take_trigger(*c->animator, "throw"));
    EXPECT_FALSE(c->axe_back->active_self());
    EXPECT_FALSE(axe->outbound());
    double caught = -1;
    for (int f = 0; f < 120 && caught < 0; ++f) {
        frame();
        if (c->axe_hand->active_self()) caught = now();
    }
    ASSERT_GE(caught, 0) << "never caught";
    EXPECT_LT(distance(character(), weapon()), 4.2f);
    // The axe covers 40 / 60, about 0.67 units, in a frame. If it was caught in the first frame
    // within 4.2, it is still more than about 3.53 away.
    EXPECT_GT(distance(character(), weapon()), 4.2f - 40.0f * float(level_test::frame_time) - 1e-3f)
        << "caught on the first frame within reach";
    EXPECT_FALSE(spin->active_self());
    EXPECT_TRUE(c->axe_real->active_self());
    EXPECT_FALSE(c->axe_back->active_self());

    // The small margin keeps rounding in the summed frame times from adding an extra pass at 0.2
    // seconds.
    while (now() - caught < 0.2 - 1e-6) {
        EXPECT_TRUE(c->axe_hand->active_self());
        EXPECT_TRUE(c->axe_real->active_self());
        frame();
    }
    frame();
    EXPECT_FALSE(c->axe_hand->active_self());
    EXPECT_TRUE(c->axe_back->active_self());
    EXPECT_FALSE(c->axe_real->active_self());
    EXPECT_TRUE(spin->active_self()) << "the spinning visual is shown again for the next throw";

    throw_axe();
    EXPECT_TRUE(axe->outbound());
    // Checked in the hierarchy, so the visual and the axe that carries it must both be active
    // again.
    EXPECT_TRUE(spin->active_in_hierarchy());
}

TEST_F(BoomerangWeaponTest, WithLastActionItHoversAboveTheCharacterAndIsNeverCaught) {
    axe->LastAction = true;
    throw_axe();
    // 180 frames are 3 seconds, well past the 1.5-second hover, so the axe has had time to come
    // back.
    for (int f = 0; f < 180; ++f) {
        frame();
        ASSERT_FALSE(c->axe_hand->active_self()) << "caught after " << f << " frames";
    }
    EXPECT_TRUE(c->axe_real->active_self());
    // It settles 4 units above the character, inside the catching distance of 4.2, so it is
    // LastAction and not distance that prevents the catch.
    EXPECT_LT(distance(weapon(), character() + Vec3{0, 4, 0}), 1e-3f);

    // Moves the character about 6.7 units at a stroke; at 40 units a second the axe catches up
    // well within the 60 frames.
    c->object->transform().set_position(character() + Vec3{6, 0, -3});
    for (int f = 0; f < 60; ++f) frame();
    EXPECT_TRUE(c->axe_real->active_self());
    EXPECT_FALSE(c->axe_hand->active_self());
    EXPECT_FALSE(c->axe_back->active_self());
    EXPECT_LT(distance(weapon(), character() + Vec3{0, 4, 0}), 1e-3f) << "it follows the character";
}

}  // namespace
