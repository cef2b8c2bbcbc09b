// The dock: holds an inactive target at its own world position and rotation, lets an active
// one move freely, and takes it back once it is put away.
#include <gtest/gtest.h>

#include "platform/kits/dock_point.hpp"
#include "platform/math/quaternion.hpp"
#include "platform/runtime/engine.hpp"
#include "platform/services/log.hpp"

#include "../math/near.hpp"

using namespace platform;
using platform::kits::DockPoint;

namespace {

constexpr double frame_time = 1.0 / 60.0;

// The dock sits on a hand under the carrier, while the held object is a root of the scene. Only
// the dock can therefore make it follow, and nothing is inherited through a parent.
struct Dock : ::testing::Test {
    Engine engine;
    GameObject& carrier = engine.create_object("Carrier");
    GameObject& hand = engine.create_object("Hand", &carrier);
    DockPoint& dock = hand.add_component<DockPoint>();
    GameObject& held = engine.create_object("Held");

    Dock() {
        // The hand is off the carrier's axis, so a turn on the spot moves it as well as rotating
        // it.
        hand.transform().set_local_position({0.3f, 1.3f, 0.6f});
        held.set_active(false);
        dock.target = &held;
    }
    void frame() { engine.frame(frame_time); }
    void carry_to(Vec3 position, float heading) {
        carrier.transform().set_position_and_rotation(position, Quat::euler({0, heading, 0}));
    }
    // Compares world poses, position and rotation both, because the two objects share no parent.
    bool on_dock() const {
        return math_test::near(held.transform().position(), hand.transform().position(), 1e-4f) &&
               math_test::same_rotation(held.transform().rotation(), hand.transform().rotation());
    }
};

TEST_F(Dock, AnInactiveTargetFollowsTheDockAsItsCarrierWalksAndTurns) {
    frame();
    EXPECT_TRUE(on_dock());
    // The second move only turns the carrier. At heading 90 the hand's offset (0.3, 1.3, 0.6)
    // becomes (0.6, 1.3, -0.3), so the hand goes from (4.3, 1.3, -1.4) to (4.6, 1.3, -2.3) and the
    // target must follow it there.
    const struct { Vec3 position; float heading; } moves[] = {{{4, 0, -2}, 0}, {{4, 0, -2}, 90}, {{-7, 1, 3}, 215}};
    for (const auto& m : moves) {
        carry_to(m.position, m.heading);
        frame();
        EXPECT_TRUE(on_dock()) << "heading " << m.heading;
    }
    EXPECT_EQ(held.parent(), nullptr) << "the target stays where it is in the scene";
}

TEST_F(Dock, AnActiveTargetMovesFreelyAndReturnsOnceItIsPutAway) {
    carry_to({1, 0, 1}, 30);
    frame();
    held.set_active(true);
    // Read before another frame runs, so this is the pose the dock last gave the target; the check
    // after the carrier's move compares against it.
    const Vec3 start = held.transform().position();
    EXPECT_TRUE(on_dock()) << "it sets out from the dock";

    carry_to({9, 0, 9}, 200);
    frame();
    EXPECT_TRUE(math_test::near(held.transform().position(), start));
    held.transform().set_position({0, 5, 20});
    frame();
    EXPECT_TRUE(math_test::near(held.transform().position(), {0, 5, 20})) << "the dock does not pull it back";

    held.set_active(false);
    frame();
    EXPECT_TRUE(on_dock());
}

TEST_F(Dock, AnInactiveDockHoldsNothing) {
    frame();
    hand.set_active(false);
    carry_to({5, 0, 5}, 90);
    frame();
    EXPECT_FALSE(on_dock());
    // No frame runs between this and the check, so the dock has to place its target as it is
    // enabled, not at its next step.
    hand.set_active(true);
    EXPECT_TRUE(on_dock()) << "enabling the dock puts the target on it at once";
}

TEST_F(Dock, WithoutATargetItWarnsOnceNamingItsObjectAndTheFramesGoOn) {
    dock.target = nullptr;
    // Only entries logged after this mark are counted, which keeps warnings from the set-up or
    // from other tests out of the result.
    const auto mark = log::last_sequence();
    // Three frames meet the same missing target, yet one warning is expected, so the dock must
    // remember that it has already warned.
    for (int f = 0; f < 3; ++f) frame();
    int warnings = 0;
    for (const log::Entry& e : log::since(mark))
        if (e.level >= log::Level::warning) {
            ++warnings;
            EXPECT_NE(e.text.find("Carrier/Hand"), std::string::npos) << e.text;
        }
    EXPECT_EQ(warnings, 1);
}

// Activates the target in its first frame step, as a throw in the first frame of play does.
struct ThrowAtOnce : Component {
    Ref<GameObject> target;
    Vec3 set_out_from;
    void update() override {
        // Once the target is active this returns early, so the position is recorded in the
        // throwing frame and later frames leave it alone.
        if (target->active_self()) return;
        target->set_active(true);
        set_out_from = target->transform().position();
    }
};

TEST_F(Dock, ACarrierSwitchedOnAndMovedInOneStepThrowsFromWhereItNowIs) {
    carrier.set_active(false);
    frame();
    carrier.set_active(true);  // a level's start: the character is switched on, then put at the start
    // The move comes after the switch-on and before any frame. The hand is now at about (29.7,
    // 1.3, 199.4), so a target still holding the pose from the switch-on would be some 200 units
    // away when the thrower reads it in this frame's update.
    carry_to({30, 0, 200}, 180);
    auto& thrower = engine.create_object("Thrower").add_component<ThrowAtOnce>();
    thrower.target = &held;
    frame();
    EXPECT_TRUE(math_test::near(thrower.set_out_from, hand.transform().position(), 1e-4f))
        << "not from where the carrier was switched on";
}

}  // namespace
