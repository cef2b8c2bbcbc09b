// The character's hit points: the health bar follows every hit, the first hit that leaves zero
// or less kills the character once, disarms the guns and loses the level.
#include <gtest/gtest.h>

#include "game/enemies/Weapon.hpp"
#include "game/level_stage.hpp"

namespace {

using namespace platform;
using level_test::take_trigger;

// The engine is declared before the stage because members are built in that order and the stage is
// constructed from it.
struct PlayerHealthTest : ::testing::Test {
    Engine engine;
    level_test::Stage stage{engine};

    Weapon& gun(const char* name, Vec3 position) {
        GameObject& g = engine.create_object(name, stage.missions[1]);
        g.transform().set_position(position);
        return g.add_component<Weapon>();
    }
    // A loss is read from two objects being switched off, so a test can clear it by switching them
    // on again.
    bool lost() const { return !stage.ui_canvas->active_self() && !stage.missions_root->active_self(); }
};

TEST_F(PlayerHealthTest, TheEightyFourthHitOfSixKillsOnceDisarmsTheGunsAndLosesTheLevel) {
    Weapon& left = gun("GunLeft", {-100, 0, 0});
    Weapon& right = gun("GunRight", {100, 0, 0});
    Weapon& parked = gun("GunParked", {0, 0, 100});
    stage.play(1);
    engine.frame(level_test::frame_time);
    level_test::Character& player = stage.player();
    ASSERT_EQ(player.health->TotalHeath, 500);
    ASSERT_EQ(left.target.get(), player.object);
    ASSERT_EQ(parked.target.get(), player.object);
    // Switched off only after it has its target, so the target it still holds after the death
    // shows that it was passed over, not that it never aimed.
    parked.game_object().set_active(false);

    // 83 hits of 6 take 498 from 500 and leave 2, the last state in which the character lives.
    for (int hit = 1; hit <= 83; ++hit) player.health->HealthSub(6);
    EXPECT_EQ(player.health->TotalHeath, 2);
    EXPECT_FLOAT_EQ(stage.health_bar->value(), 2);
    EXPECT_FALSE(player.health->died());
    EXPECT_FALSE(take_trigger(*player.animator, "Death"));
    EXPECT_FALSE(lost());

    player.health->HealthSub(6);
    // 2 - 6 is kept as -4; the health itself is not held at zero, unlike the bar.
    EXPECT_EQ(player.health->TotalHeath, -4);
    EXPECT_TRUE(player.health->died());
    EXPECT_TRUE(take_trigger(*player.animator, "Death"));
    EXPECT_FALSE(left.target);
    EXPECT_FALSE(right.target);
    EXPECT_EQ(parked.target.get(), player.object) << "a gun on an inactive object is not collected";
    EXPECT_TRUE(lost()) << "the loss switches the play objects off at once";
    EXPECT_FALSE(stage.fail_panel->active_self());

    // Later hits move the bar but run nothing of the death again.
    stage.ui_canvas->set_active(true);
    // With both objects back on, lost() is false again, so a second loss would show below by
    // switching them off.
    stage.missions_root->set_active(true);
    player.health->HealthSub(6);
    EXPECT_EQ(player.health->TotalHeath, -10);
    EXPECT_FLOAT_EQ(stage.health_bar->value(), 0) << "the bar stops at its minimum";
    EXPECT_FALSE(take_trigger(*player.animator, "Death"));
    EXPECT_FALSE(lost()) << "the level is lost only once";

    // No frame has run since the fatal hit, so the time counts from the death: the panel is still
    // hidden after 3.9 s and must be up by 4.1 s.
    stage.run_for(3.9);
    EXPECT_FALSE(stage.fail_panel->active_self());
    stage.run_for(0.2);
    EXPECT_TRUE(stage.fail_panel->active_self());
}

struct ThresholdCase {
    // Becomes part of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    int health;
    int damage;
    int left;
    bool dies;
};

class DeathThreshold : public PlayerHealthTest, public ::testing::WithParamInterface<ThresholdCase> {};

TEST_P(DeathThreshold, DiesWhenAHitLeavesZeroOrLess) {
    const ThresholdCase& p = GetParam();
    stage.play(1);  // a level without guns
    level_test::Character& player = stage.player();
    // Written after play has set up the character, so each case starts from its own value and not
    // from the level's.
    player.health->TotalHeath = p.health;
    player.health->HealthSub(p.damage);
    EXPECT_EQ(player.health->TotalHeath, p.left);
    EXPECT_EQ(player.health->died(), p.dies);
    EXPECT_EQ(take_trigger(*player.animator, "Death"), p.dies);
    EXPECT_EQ(lost(), p.dies);
}

// Death depends on what is left after the hit, not on the damage: 0 - 0 = 0 kills, while 7 - 6 = 1
// does not. Negative damage is subtracted like any other, so 5 - (-10) = 15.
INSTANTIATE_TEST_SUITE_P(Cases, DeathThreshold,
                         ::testing::Values(ThresholdCase{"ExactlyZero", 6, 6, 0, true},
                                           ThresholdCase{"OneLeft", 7, 6, 1, false},
                                           ThresholdCase{"NoDamageAtZero", 0, 0, 0, true},
                                           ThresholdCase{"NoDamageBelowZero", -3, 0, -3, true},
                                           ThresholdCase{"NoDamageAlive", 1, 0, 1, false},
                                           ThresholdCase{"NegativeDamageHeals", 5, -10, 15, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
